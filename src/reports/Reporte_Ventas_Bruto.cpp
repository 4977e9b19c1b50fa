/*
 * Shows one seller's sales lines, with cost and profit, over a date range in the grid only, with
 * the billed and profit totals under it. The constructor adds three order options to the base's
 * order row and a totals row below the base layout. Each option sets orden, which ArmoSQL reads on
 * the next request. requestRows runs ArmoSQL and refills the grid, and only when that succeeds
 * does it recompute the totals with CalculoTotales.
 */
#include "reports/Reporte_Ventas_Bruto.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "widgets/Funciones_usuarios.h"
#include "db/errors.h"
#include "data/money.h"
#include "platform/option_choice.h"
#include "platform/regional.h"
#include "reports/report_grid.h"
#include "reports/report_window.h"
#include "widgets/choices.h"

using namespace qvn::reports;

Reporte_Ventas_Bruto::Reporte_Ventas_Bruto(QWidget *parent)
    : RangeReportDialog(
          {QStringLiteral("Reporte_Ventas_Bruto"), QStringLiteral("Listado Total de Ventas"),
           QStringLiteral("LISTADO DE VENTAS POR VENDEDOR"), QStringLiteral("LISTADO DE TODOS LOS MOVIMIENTOS REALIZADOS"),
           QString(), QStringLiteral("Debe seleccionar una fecha valida. Reintente nuevamente"),
           QStringLiteral("ListadoProductos.b_ejecutar_Click")},
          {
              {QStringLiteral("Fecha_venta"), QStringLiteral("Fecha_venta"), Format::DateTime, 140, Align::Left},
              {QStringLiteral("Descripcion"), QStringLiteral("Producto"), Format::Text, 220, Align::Left},
              {QStringLiteral("Total_Facturado"), QStringLiteral("Total Facturado"), Format::Amount, 110, Align::Right},
              {QStringLiteral("Total_Costos"), QStringLiteral("Total Costo"), Format::Amount, 100, Align::Right},
              {QStringLiteral("Ganancia"), QStringLiteral("Ganancia"), Format::Amount, 100, Align::Right},
              {QStringLiteral("nomyape"), QStringLiteral("Vendedor"), Format::Text, 170, Align::Left},
          },
          parent)
    , grilla(Grilla)
{
    // grilla refers to the base's Grilla, which is given its own object name here.
    grilla->setObjectName(QStringLiteral("grilla"));
    grilla->setMinimumSize(880, 320);
    bPrint->setEnabled(false);   // no printed report
    // The two totals under the grid, read with its count.
    grilla->setTotalled({QStringLiteral("Total_Facturado"), QStringLiteral("Ganancia")});

    o1 = option(QStringLiteral("o1"), QStringLiteral("Fecha"), orderFrame);
    o2 = option(QStringLiteral("o2"), QStringLiteral("Monto"), orderFrame);
    o3 = option(QStringLiteral("o3"), QStringLiteral("Producto"), orderFrame);
    for (QRadioButton *o : {o1, o2, o3})
        orderRow->addWidget(o);
    orderRow->addStretch(1);

    // The totals read 0 until a request fills the grid.
    lf = title(QStringLiteral("lf"), QStringLiteral("0"));
    lg = title(QStringLiteral("lg"), QStringLiteral("0"));
    for (QLabel *l : {lf, lg}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(120);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(label(QStringLiteral("Label6"), QStringLiteral("Total Facturado")));
    totals->addWidget(lf);
    totals->addSpacing(24);
    totals->addWidget(label(QStringLiteral("Label7"), QStringLiteral("Total Ganancia")));
    totals->addWidget(lg);
    // The totals row is appended under everything the base layout holds; that layout is taken to
    // be a box layout.
    static_cast<QBoxLayout *>(layout())->addLayout(totals);

    // Changing the option changes no rows until the next request.
    qvn::onChosen(o1, this, [this] { orden = qvn::ProfitOrder::Fecha; });
    qvn::onChosen(o2, this, [this] { orden = qvn::ProfitOrder::Monto; });
    qvn::onChosen(o3, this, [this] { orden = qvn::ProfitOrder::Producto; });

    Form_Load();
}

void Reporte_Ventas_Bruto::Form_Load()
{
    o1->setChecked(true);
    // orden is also set directly, so it matches the checked o1 from the start.
    orden = qvn::ProfitOrder::Fecha;
    fillChoices(cvend, CargoVendedoresCombo4());
    finishLoad();
}

std::optional<Query> Reporte_Ventas_Bruto::ArmoSQL(const QString &) const
{
    // The seller is asked for before the dates.
    const auto seller = chosenId(cvend);
    // A row with no seller number, such as an all-sellers row, is refused, because this report
    // needs one seller.
    if (!seller) {
        qvn::reportError(QStringLiteral("Debe seleccionar un Vendedor. Reintente nuevamente"));
        return std::nullopt;
    }
    const auto days = chosenDays();
    if (!days)
        return std::nullopt;
    // Only one seller's number goes to profitBySeller, together with the chosen order.
    return qvn::profitBySeller(days->first, days->second, *seller, orden);
}

void Reporte_Ventas_Bruto::requestRows()
{
    // ArmoSQL does not read the tipo text. A refused query or a failed refill leaves lf and lg
    // showing the previous totals.
    if (const auto sql = ArmoSQL(QStringLiteral("ADODC")); sql && ActualizoGrilla(*sql))
        CalculoTotales();
}

void Reporte_Ventas_Bruto::CalculoTotales()
{
    // Over every row of the grid, summed by the database: the cents of the
    // amounts shown.
    lf->setText(qvn::Money::fromAmount(grilla->sum(QStringLiteral("Total_Facturado"))).text());
    // Money::fromAmount turns each sum into the money text that is shown.
    lg->setText(qvn::Money::fromAmount(grilla->sum(QStringLiteral("Ganancia"))).text());
}
