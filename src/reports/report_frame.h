#pragma once
// The one frame every report window is built on. ReportFrame holds the parts
// a report window is made of, named as the window names them (title, date
// boxes, choosers, run buttons, options, the grid), and the run steps
// through the report layer: Requerir shows statement(Grilla) in the grid,
// Imprimir prints statement(Reporte) as the window's report file with
// subtitle() under the title; each under the busy pointer, a failure shown
// after the fact in the error dialog with the window's label, the rows
// shown kept. ReportDialog is the frame as a window: a fixed modal dialog
// with its caption, centred, optionally one at a time. The product list is
// the frame in a workspace window.
//
// A window declares only its specifics: texts, parts and their layout, and
// the statement of its rows. The two standard layouts are RangeReportDialog
// (days, seller, order, grid) and LanguageReportDialog (the same in the
// interface language).
#include <QDialog>
#include <QPointer>
#include <optional>
#include <utility>

#include "platform/msgbox.h"
#include "reports/report.h"
#include "reports/report_grid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qvn::reports {

class ReportFrame {
public:
    // What a statement is for: the grid or the printed report.
    enum class Para { Grilla, Reporte };

    virtual ~ReportFrame() = default;
    ReportFrame(const ReportFrame &) = delete;
    ReportFrame &operator=(const ReportFrame &) = delete;

    // The report file Imprimir prints (printedFile() unless a window says otherwise).
    QString reportFile;

    // Requerir: the rows of statement(Grilla) in the grid.
    virtual void requestRows();
    // Imprimir: statement(Reporte) printed.
    void printRows();
    // Shows the statement's rows in the frame's grid; a failure keeps the rows shown.
    virtual bool ActualizoGrilla(const Query &sql);
    // Prints the statement as printedFile() with subtitle() under the title.
    bool LlamoCrystal(const Query &sql);

protected:
    // Parts are made on `host` (the window, or a workspace window's body).
    explicit ReportFrame(QWidget *host);
    void setHost(QWidget *host) { m_host = host; }

    // The window's statement for the grid or the report; nothing after a message.
    virtual std::optional<Query> statement(Para para);
    virtual QString printedFile() const { return reportFile; }
    virtual QString subtitle() const { return {}; }
    // Salir.
    virtual void closeFrame() = 0;

    // The grid Requerir fills, and the labels of the run steps' errors.
    void setRunTargets(ReportGrid *grid, const QString &gridLabel,
                       const QString &printLabel = QStringLiteral("ListadoProductos.LlamoCrystal"));
    // Requerir, Imprimir and Salir.
    void connectRunButtons(QPushButton *request, QPushButton *print, QPushButton *exit);

    // Parts, each with objectName = name, on the host unless a parent is given.
    QLabel *title(const QString &name, const QString &text, double scale = 1.4) const;
    QLabel *label(const QString &name, const QString &text) const;
    QLineEdit *dateBox(const QString &name) const;
    // A drop-down list to pick from; `chars` characters wide when given.
    QComboBox *chooser(const QString &name, int chars = 0) const;
    // A drop-down list whose text can also be typed (never added to the list).
    QComboBox *typedChooser(const QString &name, int chars) const;
    QPushButton *runButton(const QString &name, const QString &text, int minimumWidth = 110) const;
    QRadioButton *option(const QString &name, const QString &text, QWidget *parent = nullptr) const;
    ReportGrid *grid(const QString &name, const QList<GridColumn> &columns) const;

    // Both boxes' days, or nothing after `message`.
    static std::optional<std::pair<QDate, QDate>> days(const QLineEdit *first, const QLineEdit *last,
                                                       const QString &message);
    // A report the window runs itself: busy pointer, error with `label` after.
    static bool print(const QString &file, const Query &sql, const QString &label, const QString &subtitle);

private:
    QWidget *m_host;
    ReportGrid *m_grid = nullptr;
    QString m_gridLabel;
    QString m_printLabel;
};

// The frame as a window of its own.
class ReportDialog : public QDialog, public ReportFrame {
    Q_OBJECT
public:
    // Where a window opens.
    enum class Centre { MainWindow, Screen };

    // Opens a window of kind W modally, one at a time (a second call brings
    // the open one forward), and returns when it closes.
    template <class W>
    static void openOnce(QWidget *owner, Centre on)
    {
        static QPointer<W> open;
        if (open) {
            open->raise();
            open->activateWindow();
            return;
        }
        W window(owner);
        open = &window;
        window.centre(on);
        qvn::runModal(window);
    }

    // Sizes the window and centres it.
    void centre(Centre on);

protected:
    // A fixed dialog without minimise or maximise boxes, modal, with the caption.
    ReportDialog(const QString &objectName, const QString &caption, QWidget *parent, bool fixed = true);
    void closeFrame() override { reject(); }
};

}  // namespace qvn::reports
