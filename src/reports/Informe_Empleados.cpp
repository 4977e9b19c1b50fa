/*
 * Builds the employee-activity dialog on LanguageReportDialog. The constructor passes the window
 * name, the title, the two report files and the grid columns, then adds a heading, an order
 * caption and three order options. It arranges them with the base's date boxes, user list and
 * buttons, and then runs Form_Load. Form_Load checks the date option, sets the texts in the
 * session language and fills the user list. ArmoSQL turns the dates, order and user into the
 * activity query and keeps them in m_desde, m_hasta and m_vendedor, which subtitle reads, so the
 * subtitle describes the last query built.
 */
#include "reports/Informe_Empleados.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/Funciones_usuarios.h"
#include "data/analysis_reports.h"
#include "data/session.h"
#include "reports/analysis_subtitle.h"
#include "reports/report_window.h"
#include "widgets/choices.h"

using namespace qvn::reports;

Informe_Empleados::Informe_Empleados(QWidget *parent)
    : LanguageReportDialog({QStringLiteral("Informe_Empleados"), QStringLiteral("Informe de Empleados"),
                            QStringLiteral("listado02.rpt"), QStringLiteral("listeng02.rpt")},
                           {
                               {QStringLiteral("fecha"), QStringLiteral("Fecha"), Format::Date, 100, Align::Left},
                               {QStringLiteral("hora"), QStringLiteral("Hora"), Format::Text, 60, Align::Left},
                               {QStringLiteral("monto"), QStringLiteral("Monto (Cierre Caja)"), Format::Amount, 140,
                                Align::Right},
                               {QStringLiteral("nomyape"), QStringLiteral("Empleado"), Format::Text, 200, Align::Left},
                               {QStringLiteral("desc"), QStringLiteral("Movimiento"), Format::Text, 240, Align::Left},
                           },
                           parent)
{
    // These are created with empty text; idioma later gives them their Spanish or English words.
    l1 = title(QStringLiteral("l1"), QString());
    l5 = label(QStringLiteral("l5"), QString());
    o1 = option(QStringLiteral("o1"), QString());
    o2 = option(QStringLiteral("o2"), QString());
    o3 = option(QStringLiteral("o3"), QString());

    // The caption above the grid keeps its Spanish text in either language.
    auto *caption = title(QStringLiteral("Grilla_caption"), QStringLiteral("Movimientos de Empleados. Informe Diario"),
                          1.0);
    caption->setAlignment(Qt::AlignCenter);
    Grilla->setMinimumSize(780, 320);

    auto *filters = new QGridLayout;
    filters->addWidget(l2, 0, 0);
    filters->addWidget(tfecha1, 0, 1);
    filters->addWidget(l3, 1, 0);
    filters->addWidget(tfecha2, 1, 1);
    filters->addWidget(l4, 2, 0);
    filters->addWidget(cvend, 2, 1);
    auto *options = new QVBoxLayout;
    options->addWidget(l5);
    options->addWidget(o1);
    options->addWidget(o2);
    options->addWidget(o3);
    // The order caption and the three options take column 2 across all three filter rows.
    filters->addLayout(options, 0, 2, 3, 1);
    filters->setColumnMinimumWidth(2, 140);
    filters->setColumnStretch(3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(b_requerir);
    buttons->addWidget(bImpresione);
    buttons->addWidget(b_salir);
    filters->addLayout(buttons, 0, 4, 3, 1);

    auto *layout = new QVBoxLayout(this);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(l1, 0, Qt::AlignHCenter);
    layout->addLayout(filters);
    layout->addWidget(caption);
    layout->addWidget(Grilla);

    Form_Load();
}

void Informe_Empleados::Form_Load()
{
    // Date order is the option checked when the window opens.
    o1->setChecked(true);
    idioma();
    fillChoices(cvend, CargoVendedoresCombo());
}

void Informe_Empleados::idioma()
{
    const bool es = spanish();
    l1->setText(es ? QStringLiteral("INFORME DE EMPLEADOS") : QStringLiteral("EMPLOYEE 'S REPORT"));
    l5->setText(es ? QStringLiteral("Ordenado por:") : QStringLiteral("Order By: "));
    o1->setText(es ? QStringLiteral("Fecha") : QStringLiteral("Date"));
    o2->setText(es ? QStringLiteral("Monto") : QStringLiteral("Income"));
    o3->setText(es ? QStringLiteral("Movimiento") : QStringLiteral("Movements"));
    sharedTexts();
}

std::optional<Query> Informe_Empleados::ArmoSQL(Para)
{
    const auto days = chosenDays();
    if (!days)
        return std::nullopt;
    // o2 is tested before o3, and Fecha is the order when neither of them is checked.
    const qvn::ActivityOrder order = o2->isChecked()   ? qvn::ActivityOrder::Monto
                                     : o3->isChecked() ? qvn::ActivityOrder::Movimiento
                                                       : qvn::ActivityOrder::Fecha;
    // "Todos" / "All Users" carry no user number: no filter.
    const std::optional<qint64> who = chosenId(cvend);
    // These are stored only once the dates are valid, so a refused request keeps the previous
    // subtitle.
    m_desde = days->first;
    m_hasta = days->second;
    // This is empty when no user number is chosen, so the subtitle names no one.
    m_vendedor = who ? cvend->currentText() : QString();
    return qvn::employeeActivity(m_desde, m_hasta, who, order);
}

QString Informe_Empleados::subtitle() const
{
    return qvn::analysisSubtitle(qvn::session().lang, m_desde, m_hasta, m_vendedor);
}
