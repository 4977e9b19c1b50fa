#pragma once
// The frame the employee-activity and stock-tracking windows share: the
// date boxes "Fecha Desde: " / "Date Between: " and "Fecha Hasta: " /
// "Date to: ", the user list "Vendedor: " / "UserName: ", the buttons
// Requerir / Imprimir / Salir (Return / Print / Exit) and the grid. Labels
// and buttons follow the interface language (Spanish for 1, English for any
// other value); the caption, the grid and the date message stay Spanish.
// Requerir shows ArmoSQL's rows, Imprimir prints ArmoSQL's report statement
// as the Spanish or English report file, chosen when the report runs.
#include <QDate>
#include <QDialog>
#include <optional>

#include "reports/report.h"
#include "reports/report_grid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvn::reports {

class LanguageReportDialog : public QDialog {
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

    void b_requerir_Click();
    void bImpresione_Click();

protected:
    enum class Para { Grilla, Reporte };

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
    // The line under the printed report's title.
    virtual QString subtitle() const = 0;

    // Shows the statement's rows; a failure keeps the rows shown.
    void ActualizoGrilla(const Query &sql);
    void LlamoCrystal(const Query &sql);

private:
    Texts m_texts;
};

}  // namespace qvn::reports
