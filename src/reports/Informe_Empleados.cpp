#include "reports/Informe_Empleados.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/Funciones_usuarios.h"
#include "data/errors.h"
#include "data/session.h"
#include "platform/regional.h"
#include "reports/analysis_subtitle.h"
#include "reports/report_grid.h"
#include "reports/report_window.h"
#include "shell/choices.h"

using qvn::reports::Align;
using qvn::reports::Format;

namespace {

QLabel *label(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QRadioButton *option(const char *name, QWidget *parent)
{
    auto *o = new QRadioButton(parent);
    o->setObjectName(QString::fromLatin1(name));
    return o;
}

QPushButton *button(const char *name, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

Informe_Empleados::Informe_Empleados(QWidget *parent)
    : QDialog(parent)
{
    qvn::reports::setUpReportDialog(this, QStringLiteral("Informe_Empleados"), QStringLiteral("Informe de Empleados"));

    l1 = label("l1", this);
    QFont heading = l1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    l1->setFont(heading);
    l2 = label("l2", this);
    l3 = label("l3", this);
    l4 = label("l4", this);
    l5 = label("l5", this);
    tfecha1 = qvn::reports::dateBox(QStringLiteral("tfecha1"), this);
    tfecha2 = qvn::reports::dateBox(QStringLiteral("tfecha2"), this);
    cvend = new QComboBox(this);
    cvend->setObjectName(QStringLiteral("cvend"));
    cvend->setMinimumWidth(220);
    o1 = option("o1", this);
    o2 = option("o2", this);
    o3 = option("o3", this);
    b_requerir = button("b_requerir", this);
    bImpresione = button("bImpresione", this);
    b_salir = button("b_salir", this);

    auto *caption = new QLabel(QStringLiteral("Movimientos de Empleados. Informe Diario"), this);
    caption->setObjectName(QStringLiteral("Grilla_caption"));
    caption->setAlignment(Qt::AlignCenter);
    Grilla = new qvn::reports::ReportGrid(QStringLiteral("Grilla"), this);
    Grilla->setColumns({
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), Format::Date, 100, Align::Left},
        {QStringLiteral("hora"), QStringLiteral("Hora"), Format::Text, 60, Align::Left},
        {QStringLiteral("monto"), QStringLiteral("Monto (Cierre Caja)"), Format::Number, 140, Align::Right},
        {QStringLiteral("nomyape"), QStringLiteral("Empleado"), Format::Text, 200, Align::Left},
        {QStringLiteral("desc"), QStringLiteral("Movimiento"), Format::Text, 240, Align::Left},
    });
    Grilla->horizontalHeader()->setStretchLastSection(true);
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
    filters->addLayout(options, 0, 2, 3, 1);
    filters->setColumnMinimumWidth(2, 140);
    filters->setColumnStretch(3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(b_requerir);
    buttons->addWidget(bImpresione);
    buttons->addWidget(b_salir);
    filters->addLayout(buttons, 0, 4, 3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(l1, 0, Qt::AlignHCenter);
    layout->addLayout(filters);
    layout->addWidget(caption);
    layout->addWidget(Grilla);

    connect(b_requerir, &QPushButton::clicked, this, &Informe_Empleados::b_requerir_Click);
    connect(bImpresione, &QPushButton::clicked, this, &Informe_Empleados::bImpresione_Click);
    connect(b_salir, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
}

void Informe_Empleados::Form_Load()
{
    o1->setChecked(true);
    idioma();
    fillChoices(cvend, CargoVendedoresCombo());
}

void Informe_Empleados::idioma()
{
    const bool es = qvn::session().lang == 1;
    l1->setText(es ? QStringLiteral("INFORME DE EMPLEADOS") : QStringLiteral("EMPLOYEE 'S REPORT"));
    l2->setText(es ? QStringLiteral("Fecha Desde: ") : QStringLiteral("Date Between: "));
    l3->setText(es ? QStringLiteral("Fecha Hasta: ") : QStringLiteral("Date to: "));
    l4->setText(es ? QStringLiteral("Vendedor: ") : QStringLiteral("UserName: "));
    l5->setText(es ? QStringLiteral("Ordenado por:") : QStringLiteral("Order By: "));
    o1->setText(es ? QStringLiteral("Fecha") : QStringLiteral("Date"));
    o2->setText(es ? QStringLiteral("Monto") : QStringLiteral("Income"));
    o3->setText(es ? QStringLiteral("Movimiento") : QStringLiteral("Movements"));
    b_requerir->setText(es ? QStringLiteral("Requerir") : QStringLiteral("Return"));
    bImpresione->setText(es ? QStringLiteral("Imprimir") : QStringLiteral("Print"));
    b_salir->setText(es ? QStringLiteral("Salir") : QStringLiteral("Exit"));
}

std::optional<qvn::BoundSql> Informe_Empleados::ArmoSQL()
{
    const auto desde = qvn::reports::dateOf(tfecha1);
    const auto hasta = qvn::reports::dateOf(tfecha2);
    if (!desde || !hasta) {
        qvn::reportError(
            QStringLiteral("Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente."));
        return std::nullopt;
    }
    const qvn::ActivityOrder order = o2->isChecked()   ? qvn::ActivityOrder::Monto
                                     : o3->isChecked() ? qvn::ActivityOrder::Movimiento
                                                       : qvn::ActivityOrder::Fecha;
    // "Todos" / "All Users" carry no user number: no filter.
    m_desde = *desde;
    m_hasta = *hasta;
    m_vendedor = qvn::reports::chosenId(cvend) ? cvend->currentText() : QString();
    return qvn::employeeActivity(*desde, *hasta,
                                 qvn::reports::chosenId(cvend), order);
}

void Informe_Empleados::b_requerir_Click()
{
    if (const auto statement = ArmoSQL())
        ActualizoGrilla(*statement);
}

void Informe_Empleados::bImpresione_Click()
{
    if (const auto statement = ArmoSQL())
        LlamoCrystal(*statement);
}

void Informe_Empleados::ActualizoGrilla(const qvn::BoundSql &statement)
{
    QString error;
    bool ok = false;
    {
        qvn::reports::BusyCursor busy;
        ok = Grilla->refresh({statement.sql, statement.values}, &error);
    }
    if (!ok)
        qvn::reportError(qvn::reports::moduleError(QStringLiteral("ListadoProductos.ActualizoGrilla"), error));
}

void Informe_Empleados::LlamoCrystal(const qvn::BoundSql &statement)
{
    // The report follows the language at the moment it runs.
    const bool es = qvn::session().lang == 1;
    const QString file = es ? QStringLiteral("listado02.rpt") : QStringLiteral("listeng02.rpt");
    qvn::reports::printReport(file, {statement.sql, statement.values}, QStringLiteral("ListadoProductos.LlamoCrystal"),
                              qvn::analysisSubtitle(qvn::session().lang, m_desde, m_hasta, m_vendedor));
}
