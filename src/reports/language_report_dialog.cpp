#include "reports/language_report_dialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/errors.h"
#include "data/session.h"
#include "reports/report_window.h"

namespace qvn::reports {

LanguageReportDialog::LanguageReportDialog(const Texts &texts, const QList<GridColumn> &columns, QWidget *parent)
    : QDialog(parent)
    , m_texts(texts)
{
    setUpReportDialog(this, texts.objectName, texts.caption);
    l2 = reportLabel(QStringLiteral("l2"), QString(), this);
    l3 = reportLabel(QStringLiteral("l3"), QString(), this);
    l4 = reportLabel(QStringLiteral("l4"), QString(), this);
    tfecha1 = dateBox(QStringLiteral("tfecha1"), this);
    tfecha2 = dateBox(QStringLiteral("tfecha2"), this);
    cvend = pickList(QStringLiteral("cvend"), this);
    cvend->setMinimumWidth(220);
    b_requerir = reportButton(QStringLiteral("b_requerir"), QString(), this);
    bImpresione = reportButton(QStringLiteral("bImpresione"), QString(), this);
    b_salir = reportButton(QStringLiteral("b_salir"), QString(), this);
    Grilla = new ReportGrid(QStringLiteral("Grilla"), this);
    Grilla->setColumns(columns);
    Grilla->horizontalHeader()->setStretchLastSection(true);

    connect(b_requerir, &QPushButton::clicked, this, [this] { b_requerir_Click(); });
    connect(bImpresione, &QPushButton::clicked, this, [this] { bImpresione_Click(); });
    connect(b_salir, &QPushButton::clicked, this, &QDialog::reject);
}

bool LanguageReportDialog::spanish()
{
    return qvn::session().lang == 1;
}

void LanguageReportDialog::sharedTexts()
{
    const bool es = spanish();
    l2->setText(es ? QStringLiteral("Fecha Desde: ") : QStringLiteral("Date Between: "));
    l3->setText(es ? QStringLiteral("Fecha Hasta: ") : QStringLiteral("Date to: "));
    l4->setText(es ? QStringLiteral("Vendedor: ") : QStringLiteral("UserName: "));
    b_requerir->setText(es ? QStringLiteral("Requerir") : QStringLiteral("Return"));
    bImpresione->setText(es ? QStringLiteral("Imprimir") : QStringLiteral("Print"));
    b_salir->setText(es ? QStringLiteral("Salir") : QStringLiteral("Exit"));
}

std::optional<std::pair<QDate, QDate>> LanguageReportDialog::chosenDays() const
{
    return daysOf(tfecha1, tfecha2,
                  QStringLiteral("Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente."));
}

void LanguageReportDialog::b_requerir_Click()
{
    if (const auto sql = ArmoSQL(Para::Grilla))
        ActualizoGrilla(*sql);
}

void LanguageReportDialog::bImpresione_Click()
{
    if (const auto sql = ArmoSQL(Para::Reporte))
        LlamoCrystal(*sql);
}

void LanguageReportDialog::ActualizoGrilla(const Query &sql)
{
    refreshGrid(Grilla, sql, QStringLiteral("ListadoProductos.ActualizoGrilla"));
}

void LanguageReportDialog::LlamoCrystal(const Query &sql)
{
    // The report follows the language at the moment it runs.
    printReport(spanish() ? m_texts.spanishReport : m_texts.englishReport, sql,
                QStringLiteral("ListadoProductos.LlamoCrystal"), subtitle());
}

}  // namespace qvn::reports
