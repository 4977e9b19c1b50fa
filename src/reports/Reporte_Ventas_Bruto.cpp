#include "reports/Reporte_Ventas_Bruto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/Funciones_usuarios.h"
#include "data/errors.h"
#include "platform/regional.h"
#include "reports/report_grid.h"
#include "reports/report_window.h"
#include "shell/choices.h"

using qvn::reports::Align;
using qvn::reports::Format;

Reporte_Ventas_Bruto::Reporte_Ventas_Bruto(QWidget *parent)
    : QDialog(parent)
{
    qvn::reports::setUpReportDialog(this, QStringLiteral("Reporte_Ventas_Bruto"),
                                    QStringLiteral("Listado Total de Ventas"));

    auto *titulo = qvn::reports::titleLabel(QStringLiteral("Label1"), QStringLiteral("LISTADO DE VENTAS POR VENDEDOR"), this);
    tfecha1 = qvn::reports::dateBox(QStringLiteral("tfecha1"), this);
    tfecha2 = qvn::reports::dateBox(QStringLiteral("tfecha2"), this);
    cvend = qvn::reports::pickList(QStringLiteral("cvend"), this);
    cvend->setMinimumWidth(220);

    auto *frame = new QGroupBox(QStringLiteral("Ordenado por:"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    o1 = qvn::reports::orderOption(QStringLiteral("o1"), QStringLiteral("Fecha"), frame);
    o2 = qvn::reports::orderOption(QStringLiteral("o2"), QStringLiteral("Monto"), frame);
    o3 = qvn::reports::orderOption(QStringLiteral("o3"), QStringLiteral("Producto"), frame);
    auto *options = new QHBoxLayout(frame);
    options->addWidget(o1);
    options->addWidget(o2);
    options->addWidget(o3);

    b_requerir = qvn::reports::reportButton(QStringLiteral("b_requerir"), QStringLiteral("Requerir"), this);
    bPrint = qvn::reports::reportButton(QStringLiteral("bPrint"), QStringLiteral("Imprimir"), this);
    bPrint->setEnabled(false);
    boton_volver = qvn::reports::reportButton(QStringLiteral("boton_volver"), QStringLiteral("Salir"), this);

    auto *caption = new QLabel(QStringLiteral("LISTADO DE TODOS LOS MOVIMIENTOS REALIZADOS"), this);
    caption->setObjectName(QStringLiteral("grilla_caption"));
    caption->setAlignment(Qt::AlignCenter);
    grilla = new qvn::reports::ReportGrid(QStringLiteral("grilla"), this);
    grilla->setColumns({
        {QStringLiteral("Fecha_venta"), QStringLiteral("Fecha_venta"), Format::DateTime, 140, Align::Left},
        {QStringLiteral("Descripcion"), QStringLiteral("Producto"), Format::Text, 220, Align::Left},
        {QStringLiteral("Total_Facturado"), QStringLiteral("Total Facturado"), Format::Number, 110, Align::Right},
        {QStringLiteral("Total_Costos"), QStringLiteral("Total Costo"), Format::Number, 100, Align::Right},
        {QStringLiteral("Ganancia"), QStringLiteral("Ganancia"), Format::Number, 100, Align::Right},
        {QStringLiteral("nomyape"), QStringLiteral("Vendedor"), Format::Text, 170, Align::Left},
    });
    grilla->horizontalHeader()->setStretchLastSection(true);
    grilla->setMinimumSize(880, 320);

    lf = new QLabel(QStringLiteral("0"), this);
    lf->setObjectName(QStringLiteral("lf"));
    lg = new QLabel(QStringLiteral("0"), this);
    lg->setObjectName(QStringLiteral("lg"));
    for (QLabel *l : {lf, lg}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(120);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setFont(titulo->font());
    }

    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Fecha Desde:"), this), 0, 0);
    filters->addWidget(tfecha1, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Fecha Hasta:"), this), 1, 0);
    filters->addWidget(tfecha2, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("Vendedor:"), this), 2, 0);
    filters->addWidget(cvend, 2, 1);
    filters->addWidget(frame, 0, 2, 3, 1);
    filters->setColumnStretch(3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(b_requerir);
    buttons->addWidget(bPrint);
    buttons->addWidget(boton_volver);
    filters->addLayout(buttons, 0, 4, 3, 1);

    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Total Facturado"), this));
    totals->addWidget(lf);
    totals->addSpacing(24);
    totals->addWidget(new QLabel(QStringLiteral("Total Ganancia"), this));
    totals->addWidget(lg);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(titulo, 0, Qt::AlignHCenter);
    layout->addLayout(filters);
    layout->addWidget(caption);
    layout->addWidget(grilla);
    layout->addLayout(totals);

    connect(o1, &QRadioButton::clicked, this, [this] { orden = qvn::ProfitOrder::Fecha; });
    connect(o2, &QRadioButton::clicked, this, [this] { orden = qvn::ProfitOrder::Monto; });
    connect(o3, &QRadioButton::clicked, this, [this] { orden = qvn::ProfitOrder::Producto; });
    connect(b_requerir, &QPushButton::clicked, this, &Reporte_Ventas_Bruto::b_requerir_Click);
    connect(boton_volver, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
}

void Reporte_Ventas_Bruto::Form_Load()
{
    o1->setChecked(true);
    orden = qvn::ProfitOrder::Fecha;
    fillChoices(cvend, CargoVendedoresCombo4());
}

std::optional<qvn::BoundSql> Reporte_Ventas_Bruto::ArmoSQL()
{
    const auto seller = qvn::reports::chosenId(cvend);
    if (!seller) {
        qvn::reportError(QStringLiteral("Debe seleccionar un Vendedor. Reintente nuevamente"));
        return std::nullopt;
    }
    const auto desde = qvn::reports::dateOf(tfecha1);
    const auto hasta = qvn::reports::dateOf(tfecha2);
    if (!desde || !hasta) {
        qvn::reportError(QStringLiteral("Debe seleccionar una fecha valida. Reintente nuevamente"));
        return std::nullopt;
    }
    return qvn::profitBySeller(*desde, *hasta, *seller, orden);
}

void Reporte_Ventas_Bruto::b_requerir_Click()
{
    const auto statement = ArmoSQL();
    if (!statement)
        return;
    if (ActualizoGrilla(*statement))
        CalculoTotales();
}

bool Reporte_Ventas_Bruto::ActualizoGrilla(const qvn::BoundSql &statement)
{
    return qvn::reports::refreshGrid(grilla, statement, QStringLiteral("ListadoProductos.b_ejecutar_Click"));
}

void Reporte_Ventas_Bruto::CalculoTotales()
{
    // Every row of the grid, as the amounts it shows.
    QVariantList facturado;
    QVariantList ganancia;
    for (int row = 0; row < grilla->rowCount(); ++row) {
        facturado << grilla->value(row, QStringLiteral("Total_Facturado"));
        ganancia << grilla->value(row, QStringLiteral("Ganancia"));
    }
    lf->setText(qvn::numberText(qvn::sumAsShown(facturado)));
    lg->setText(qvn::numberText(qvn::sumAsShown(ganancia)));
}
