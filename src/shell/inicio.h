#pragma once
// A splash window: a click on its frame, its pictures or its product labels
// shows the main window and closes the splash. The program starts with the
// main window itself, so nothing opens it.
#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;

class inicio : public QDialog {
    Q_OBJECT
public:
    // The one splash window, created at first use and destroyed when closed.
    static inicio *instance();
    inicio();

    QFrame *Frame1;
    QLabel *Image1;
    QLabel *Image2;
    QLabel *imgLogo;
    QLabel *Label2;
    QLabel *lblVersion;
    QLabel *lblPlatform;
    QLabel *lblCompanyProduct;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void muestroCentral();

    static QPointer<inicio> s_instance;
};
