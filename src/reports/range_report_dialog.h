#pragma once
// The frame of a report window over a range of days and a seller: the title,
// the date boxes "Fecha Desde:" and "Fecha Hasta:" (today at load), the
// seller list "Vendedor:", a frame "Ordenado por:" that the window fills with
// its options, the buttons Requerir / Imprimir / Salir, and the grid under
// its caption. Requerir shows ArmoSQL's rows in the grid, Imprimir prints
// them as the window's report file; a bad date stops both with the window's
// date message. One of the standard layouts of the report frame.
#include <optional>

#include "reports/report_frame.h"
#include "reports/report_window.h"

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qvn::reports {

class RangeReportDialog : public ReportDialog {
    Q_OBJECT
public:
    QLineEdit *tfecha1;
    QLineEdit *tfecha2;
    QComboBox *cvend;
    QPushButton *b_requerir;
    QPushButton *bPrint;
    QPushButton *boton_volver;
    ReportGrid *Grilla;

    // The buttons' handlers by their names: Requerir and Imprimir.
    void b_requerir_Click() { requestRows(); }
    void bPrint_Click() { printRows(); }

    // The statement of the chosen range, seller and order, for the grid
    // ("ADODC") or the report ("CRY"); nothing after the date message.
    virtual std::optional<Query> ArmoSQL(const QString &tipo) const = 0;

protected:
    struct Texts {
        QString objectName;
        QString caption;
        QString title;
        QString gridCaption;
        QString reportFile;
        QString dateMessage;
        QString gridErrorLabel;   // the label of ActualizoGrilla's error
    };
    RangeReportDialog(const Texts &texts, const QList<GridColumn> &columns, QWidget *parent);

    // The frame "Ordenado por:" and its row, for the window's options.
    QGroupBox *orderFrame;
    QBoxLayout *orderRow;

    // The typed days, or nothing after the date message.
    std::optional<std::pair<QDate, QDate>> chosenDays() const;
    // The typed range, or nothing after the date message.
    std::optional<DayRange> chosenRange() const;
    // Centres the window once its options are in place.
    void finishLoad();

    std::optional<Query> statement(Para para) override;
    QString subtitle() const override;

private:
    Texts m_texts;
};

}  // namespace qvn::reports
