#include "reports/ListadoVentas.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "widgets/Funciones_usuarios.h"
#include "platform/option_choice.h"
#include "reports/report_grid.h"
#include "widgets/choices.h"

using namespace qvn::reports;

namespace {

// One half of the list: the same columns from the open or the archived
// headers. Only these two fixed table names are ever put into the text.
Query half(const QString &table, const DayRange &range, std::optional<qint64> seller)
{
    Query q;
    q.add(QStringLiteral("Select venta_id, fecha_venta, total_factura, total_costo, nomyape from %1 INNER JOIN "
                         "usuarios on %1.vendedor_id = usuarios.vendedor_id ")
              .arg(table));
    q.add(QStringLiteral(" where fecha_venta >= ? and fecha_venta <= ? "), {range.first, range.last});
    if (seller)
        q.add(QStringLiteral("and %1.vendedor_id = ? ").arg(table), {*seller});
    return q;
}

}  // namespace

ListadoVentas::ListadoVentas(QWidget *parent)
    : RangeReportDialog(
          {QStringLiteral("ListadoVentas"), QStringLiteral("QVN. - Listado de Ventas. "),
           QStringLiteral("LISTADO DE VENTAS"), QStringLiteral("Listado de Ventas Realizadas"),
           QStringLiteral("listado04.rpt"), QStringLiteral("Debe seleccionar una fecha valida. Reintente nuevamente"),
           QStringLiteral("ListadoProductos.b_ejecutar_Click")},
          {
              {QStringLiteral("venta_id"), QStringLiteral("Venta Nro"), Format::Integer, 90, Align::Right},
              {QStringLiteral("fecha_venta"), QStringLiteral("Fecha Venta"), Format::DateTime, 160, Align::Left},
              {QStringLiteral("total_factura"), QStringLiteral("Total Facturado"), Format::Amount, 120, Align::Right},
              {QStringLiteral("total_costo"), QStringLiteral("$ Costos"), Format::Amount, 110, Align::Right},
              {QStringLiteral("nomyape"), QStringLiteral("Vendedor"), Format::Text, 220, Align::Left},
          },
          parent)
{
    o1 = option(QStringLiteral("o1"), QStringLiteral("Fecha"), orderFrame);
    o2 = option(QStringLiteral("o2"), QStringLiteral("Monto"), orderFrame);
    o3 = option(QStringLiteral("o3"), QStringLiteral("Vendedor"), orderFrame);
    o4 = option(QStringLiteral("o4"), QStringLiteral("Venta Nro"), orderFrame);
    cord = pickList(QStringLiteral("cord"), orderFrame);
    for (QRadioButton *o : {o1, o2, o3, o4})
        orderRow->addWidget(o);
    orderRow->addSpacing(12);
    orderRow->addWidget(reportLabel(QStringLiteral("Label6"), QStringLiteral("Orden:"), orderFrame));
    orderRow->addWidget(cord);
    orderRow->addStretch(1);

    qvn::onChosen(o1, this, [this] { sortBy(QStringLiteral(" fecha_venta "), 1); });
    qvn::onChosen(o2, this, [this] { sortBy(QStringLiteral(" total_factura "), 2); });
    qvn::onChosen(o3, this, [this] { sortBy(QStringLiteral(" nomyape "), 4); });
    qvn::onChosen(o4, this, [this] { sortBy(QStringLiteral(" venta_id "), 0); });

    Form_Load();
}

void ListadoVentas::Form_Load()
{
    fillChoices(cvend, CargoVendedoresCombo5());
    // Date order is the order in force when the window opens, and shown so.
    sortBy(QStringLiteral(" fecha_venta "), 1);
    o1->setChecked(true);
    cord->addItems({QStringLiteral("Asc"), QStringLiteral("Desc")});
    cord->setCurrentIndex(0);
    finishLoad();
}

std::optional<Query> ListadoVentas::ArmoSQL(const QString &) const
{
    const std::optional<DayRange> range = chosenRange();
    if (!range)
        return std::nullopt;
    const std::optional<qint64> seller = chosenId(cvend);
    const Query archived = half(QStringLiteral("ventas_historico"), *range, seller);
    const Query open = half(QStringLiteral("ventas"), *range, seller);
    Query q;
    q.add(archived.sql, archived.values);
    q.add(QStringLiteral(" UNION "));
    q.add(open.sql, open.values);
    // The fixed column of the option and a fixed direction; ties by ticket number.
    const bool descending = cord->currentIndex() == 1;
    q.add(QStringLiteral(" Order by ") + orden + (descending ? QStringLiteral("Desc") : QStringLiteral("Asc"))
          + (m_keyField == 0 ? QString() : QStringLiteral(", venta_id")));
    // The same order by the fields read, for a grid or a preview read by
    // key: each half read on its own from the key and the two merged.
    if (m_keyField == 0)
        q.orderedBy({{0, descending}});
    else
        q.orderedBy({{m_keyField, descending}, {0}});
    q.unionOf = {{archived.sql, archived.values}, {open.sql, open.values}};
    return q;
}
