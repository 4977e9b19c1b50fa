/*
 * Builds the widgets that both language-aware report windows share and hands them to the report
 * frame, which gets the grid as the run target and connects the three buttons. The language is
 * read from the session each time it is needed, so the texts written by sharedTexts and the
 * printed report file follow the session's value at the moment of that call, not at construction.
 */
#include "reports/language_report_dialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/session.h"
#include "reports/report_window.h"

namespace qvn::reports {

LanguageReportDialog::LanguageReportDialog(const Texts &texts, const QList<GridColumn> &columns, QWidget *parent)
    : ReportDialog(texts.objectName, texts.caption, parent)
    , m_texts(texts)
{
    // Labels and buttons start empty; sharedTexts writes their text in the current language.
    l2 = label(QStringLiteral("l2"), QString());
    l3 = label(QStringLiteral("l3"), QString());
    l4 = label(QStringLiteral("l4"), QString());
    tfecha1 = dateBox(QStringLiteral("tfecha1"));
    tfecha2 = dateBox(QStringLiteral("tfecha2"));
    cvend = chooser(QStringLiteral("cvend"));
    cvend->setMinimumWidth(220);
    b_requerir = runButton(QStringLiteral("b_requerir"), QString());
    bImpresione = runButton(QStringLiteral("bImpresione"), QString());
    b_salir = runButton(QStringLiteral("b_salir"), QString());
    Grilla = grid(QStringLiteral("Grilla"), columns);
    Grilla->horizontalHeader()->setStretchLastSection(true);

    // Requerir fills Grilla, and the frame receives this text as the name of the run.
    setRunTargets(Grilla, QStringLiteral("ListadoProductos.ActualizoGrilla"));
    connectRunButtons(b_requerir, bImpresione, b_salir);
}

bool LanguageReportDialog::spanish()
{
    // Any value other than 1, including 0, means English.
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
    // The date message stays Spanish whatever the interface language.
    return daysOf(tfecha1, tfecha2,
                  QStringLiteral("Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente."));
}

QString LanguageReportDialog::printedFile() const
{
    return spanish() ? m_texts.spanishReport : m_texts.englishReport;
}

}  // namespace qvn::reports
