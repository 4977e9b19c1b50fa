#pragma once
// The frame the employee-activity and stock-tracking windows share: the
// date boxes "Fecha Desde: " / "Date Between: " and "Fecha Hasta: " /
// "Date to: ", the user list "Vendedor: " / "UserName: ", the buttons
// Requerir / Imprimir / Salir (Return / Print / Exit) and the grid. Labels
// and buttons follow the interface language (Spanish for 1, English for any
// other value); the caption, the grid and the date message stay Spanish.
// Requerir shows ArmoSQL's rows, Imprimir prints ArmoSQL's report statement
// as the Spanish or English report file, chosen when the report runs. One
// of the standard layouts of the report frame.
#include <QDate>
#include <optional>

#include "reports/report_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvn::reports {

class LanguageReportDialog : public ReportDialog {
    Q_OBJECT
public:
    QLabel *l2;
    QLabel *l3;
    QLabel *l4;
    QLineEdit *tfecha1;
    QLineEdit *tfecha2;
    QComboBox *cvend;
    QPushButton *b_requerir;
    QPushButton *bImpresione;
    QPushButton *b_salir;
    ReportGrid *Grilla;

    // The buttons' handlers by their names: Requerir and Imprimir.
    void b_requerir_Click() { requestRows(); }
    void bImpresione_Click() { printRows(); }

protected:
    struct Texts {
        QString objectName;
        QString caption;
        QString spanishReport;   // "listado02.rpt"
        QString englishReport;   // "listeng02.rpt"
    };
    LanguageReportDialog(const Texts &texts, const QList<GridColumn> &columns, QWidget *parent);

    static bool spanish();
    // Writes the shared labels and buttons in the interface language.
    void sharedTexts();
    // The typed range, or nothing after the date message.
    std::optional<std::pair<QDate, QDate>> chosenDays() const;

    // The statement for the grid or the report, or nothing after a message.
    virtual std::optional<Query> ArmoSQL(Para para) = 0;
    std::optional<Query> statement(Para para) override { return ArmoSQL(para); }
    // The report follows the language at the moment it runs.
    QString printedFile() const override;

private:
    Texts m_texts;
};

}  // namespace qvn::reports
