/*
 * Defines the cash-close totals dialog on the shared range-report frame. The constructor hands the
 * frame its window texts, report file, date message and four grid columns keyed by field name,
 * then adds the three order options. Form_Load checks "Fecha" and fills the seller list before
 * finishLoad. ArmoSQL rebuilds the statement on every call from the chosen range, seller and order
 * option. It returns nothing when the range is not valid.
 */
#include "reports/Totalizadoras_Grilla.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include "widgets/Funciones_usuarios.h"
#include "data/deleted_names.h"
#include "data/report_statements.h"
#include "widgets/choices.h"

using namespace qvn::reports;

namespace {

// The closes' rows with their seller and category; a deleted category reads
// "Sin Rubro" (as in the cash close) and a deleted seller by its number.
QString selectText()
{
    // The LEFT JOINs keep closes whose seller or category row is gone. COALESCE then shows, for
    // example, "Vendedor 7" for a deleted seller 7, and categoryNameSql supplies the category name
    // expression.
    return QStringLiteral(
        "SELECT Totalizadora_Cierre.totalizadora_id, Totalizadora_Cierre.vendedor_id, Totalizadora_Cierre.rubro_id, "
        "Totalizadora_Cierre.monto, Totalizadora_Cierre.fecha_cierre, Usuarios.Vendedor_Id, "
        "COALESCE(Usuarios.nomyape, 'Vendedor ' || Totalizadora_Cierre.vendedor_id) AS nomyape, Rubros.Rubro_id, "
        "%1 AS Descripcion "
        "FROM (Totalizadora_Cierre LEFT JOIN Usuarios ON Totalizadora_Cierre.vendedor_id = Usuarios.Vendedor_Id) "
        "LEFT JOIN Rubros ON Totalizadora_Cierre.rubro_id = Rubros.Rubro_id ")
        .arg(qvn::categoryNameSql(QStringLiteral("Rubros.Descripcion")));
}

}  // namespace

Totalizadoras_Grilla::Totalizadoras_Grilla(QWidget *parent)
    : RangeReportDialog(
          {QStringLiteral("Totalizadoras_Grilla"), QStringLiteral("Consultas por Cierres de Caja"),
           QStringLiteral("INFORMES DE CIERRE DE CAJA"), QStringLiteral("REPORTE DE CIERRE DE CAJA"),
           QStringLiteral("listado03.rpt"),
           QStringLiteral("Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente."),
           QStringLiteral("ListadoProductos.ActualizoGrilla")},
          {
              {QStringLiteral("Descripcion"), QStringLiteral("Rubro"), Format::Text, 200, Align::Left},
              {QStringLiteral("nomyape"), QStringLiteral("Vendedor"), Format::Text, 220, Align::Left},
              {QStringLiteral("monto"), QStringLiteral("Total Facturado"), Format::Amount, 120, Align::Right},
              {QStringLiteral("fecha_cierre"), QStringLiteral("Fecha de Cierre de Caja"), Format::DateTime, 180,
               Align::Left},
          },
          parent)
{
    // The options are children of orderFrame and are placed, in this order, in its orderRow.
    o1 = option(QStringLiteral("o1"), QStringLiteral("Fecha"), orderFrame);
    o2 = option(QStringLiteral("o2"), QStringLiteral("Monto"), orderFrame);
    o3 = option(QStringLiteral("o3"), QStringLiteral("Rubro"), orderFrame);
    for (QRadioButton *o : {o1, o2, o3})
        orderRow->addWidget(o);
    orderRow->addStretch(1);

    Form_Load();
}

void Totalizadoras_Grilla::Form_Load()
{
    // One option is checked before finishLoad, so every statement has a defined order.
    o1->setChecked(true);
    fillChoices(cvend, CargoVendedoresCombo2());
    finishLoad();
}

std::optional<Query> Totalizadoras_Grilla::ArmoSQL(const QString &) const
{
    // With no valid range nothing is built; chosenRange supplies the two bound dates.
    const std::optional<DayRange> range = chosenRange();
    if (!range)
        return std::nullopt;
    // Read from the options now; ties keep the order of the closes. The
    // same order by the fields read (fecha_cierre, monto, totalizadora_id),
    // for a grid or a preview read by key; the category's order is no field.
    QString orden = QStringLiteral(" fecha_cierre, Totalizadora_Cierre.totalizadora_id ");
    // Keys are positions in the SELECT list: 4 is fecha_cierre, 0 totalizadora_id and 3 monto,
    // where true marks the descending amount order.
    QList<qvn::SortKey> keys{{4}, {0}};
    if (o2->isChecked()) {
        orden = QStringLiteral(" Totalizadora_Cierre.monto desc, Totalizadora_Cierre.totalizadora_id ");
        keys = {{3, true}, {0}};
    } else if (o3->isChecked()) {
        orden = QStringLiteral(" %1, fecha_cierre, Totalizadora_Cierre.totalizadora_id ")
                    .arg(qvn::categoryOrderSql(QStringLiteral("Rubros.Descripcion")));
        // No keys for the category order, since that order is an expression rather than a selected
        // field.
        keys.clear();
    }
    Query q;
    q.orderedBy(keys);
    q.add(selectText());
    // Values bind in the order of the question marks: first the start, then the end of the range.
    q.add(QStringLiteral(" where fecha_cierre >= ? and fecha_cierre <= ? "), {range->first, range->last});
    // The seller condition is added only when one is chosen. It begins with "and" because it
    // follows the where clause and comes before the order by.
    if (const auto seller = chosenId(cvend))
        q.add(QStringLiteral("and Totalizadora_Cierre.vendedor_id = ? "), {*seller});
    q.add(QStringLiteral(" order by ") + orden);
    return q;
}
