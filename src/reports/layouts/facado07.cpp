// The invoice of one ticket, read from the work table temp_factura: the
// shop's data, the invoice number and date, the buyer, the lines and the
// totals with and without discount, each the sum of the amounts printed
// in the lines.
// Fields: venta_id, vendedor_id, fecha, total_factura, producto_id,
// cantidad, precio, precio_pagado, descripcion, importe, descuento.
#include "data/Funciones.h"
#include "data/deleted_names.h"
#include "data/money.h"
#include "platform/regional.h"
#include "reports/report.h"

namespace qvn::reports::layouts {

namespace {

// Builds the lines above the table: first the shop's first record, then, only when the ticket has
// rows, the invoice number, the date and the buyer. If either query fails, the header returns that
// failure instead of lines.
Result<QList<Line>> shopAndBuyer(const Rows &rows)
{
    using Lines = Result<QList<Line>>;
    QList<Line> lines;
    const auto shopRows = Statement(QStringLiteral(
        "SELECT nombreEmpresa, direccion, telefono, cuit, ingresosBrutos, fechaInicio, numeracion_factura "
        "FROM datosEmpresa ORDER BY empresa_id LIMIT 1")).readAll();
    if (!shopRows)
        return Lines::failed(shopRows.failure);
    QString prefix;
    // With no shop record there are no shop lines, and the invoice number gets no prefix.
    if (!shopRows->rows.isEmpty()) {
        const QVariantList &shop = shopRows->rows.first();
        lines << Line{shop.value(0).toString(), true, Align::Left};
        auto add = [&lines](const QString &label, const QVariant &v) {
            // A blank field, including one of spaces only, gets no line, so a missing phone or
            // CUIT leaves no empty label.
            if (!v.toString().trimmed().isEmpty())
                lines << Line{label + v.toString(), false, Align::Left};
        };
        add(QString(), shop.value(1));
        add(QStringLiteral("Tel.: "), shop.value(2));
        add(QStringLiteral("CUIT: "), shop.value(3));
        add(QStringLiteral("Ingresos Brutos: "), shop.value(4));
        add(QStringLiteral("Inicio de Actividades: "), shop.value(5));
        // The numbering prefix, trimmed, goes in front of the padded invoice number.
        prefix = shop.value(6).toString().trimmed();
    }
    // With no rows there is no ticket to name, so only the shop's data is printed.
    if (rows.isEmpty())
        return lines;

    // The first row's venta_id and fecha stand for the whole invoice.
    const qint64 ticket = rows.first().value(0).toLongLong();
    lines << Line{};
    // The number is padded to eight digits, so ticket 123 with prefix 0001- prints "Factura Nro:
    // 0001-00000123".
    lines << Line{QStringLiteral("Factura Nro: ") + prefix
                      + QStringLiteral("%1").arg(ticket, 8, 10, QLatin1Char('0')),
                  true, Align::Right};
    lines << Line{QStringLiteral("Fecha: ") + formatValue(rows.first().value(2), Format::Date), false, Align::Right};
    lines << Line{QStringLiteral("Venta Nro: ") + QString::number(ticket), false, Align::Right};

    // The buyer is the first facturas row of this ticket in rowid order; the left join keeps that
    // row when its tax type is missing, which leaves I.V.A. empty.
    const auto buyerRows = Statement(QStringLiteral(
        "SELECT facturas.razon_social, facturas.domicilio, tipo_imp.descrip, facturas.cuit FROM facturas "
        "LEFT JOIN tipo_imp ON tipo_imp.id = facturas.tipo_imp WHERE facturas.venta_id = ? "
        "ORDER BY facturas.rowid LIMIT 1"),
                               {ticket}).readAll();
    if (!buyerRows)
        return Lines::failed(buyerRows.failure);
    // The heading is printed even when the ticket has no buyer row, with no details under it.
    lines << Line{QStringLiteral("DATOS DEL COMPRADOR"), true, Align::Left};
    if (!buyerRows->rows.isEmpty()) {
        const QVariantList &buyer = buyerRows->rows.first();
        lines << Line{QStringLiteral("Razon Social: ") + buyer.value(0).toString(), false, Align::Left};
        lines << Line{QStringLiteral("Domicilio: ") + buyer.value(1).toString(), false, Align::Left};
        lines << Line{QStringLiteral("I.V.A.: ") + buyer.value(2).toString(), false, Align::Left};
        lines << Line{QStringLiteral("CUIT: ") + buyer.value(3).toString(), false, Align::Left};
    }
    lines << Line{};
    return lines;
}

QList<Line> totals(const Rows &rows)
{
    // An empty ticket gets no totals block.
    if (rows.isEmpty())
        return {};
    // The sums of the amounts printed in the lines, each to the cent: the
    // discounts and the amounts charged; without discount is their sum.
    Money discount, charged;
    for (const QVariantList &r : rows) {
        // Field 10 is quantity times list price minus price paid, and field 9 is quantity times
        // price paid; each is taken to the cent before it is added.
        discount += Money::fromAmount(r.value(10).toDouble());
        charged += Money::fromAmount(r.value(9).toDouble());
    }
    // Two units listed at 10.00 and paid 8.50 give 17.00 charged, 3.00 of discount and 20.00
    // without discount.
    return {
        Line{},
        Line{QStringLiteral("Total sin descuento: $ ") + (charged + discount).textTwoDecimals(), false, Align::Right},
        Line{QStringLiteral("Descuento: $ ") + discount.textTwoDecimals(), false, Align::Right},
        Line{QStringLiteral("TOTAL A PAGAR: $ ") + charged.textTwoDecimals(), true, Align::Right},
    };
}

}  // namespace

// The table reads temp_factura, and the header and footer are built from the same fetched rows.
Layout facado07()
{
    Layout l;
    l.title = QStringLiteral("FACTURA");
    // The left join keeps a line whose product is not in Productos, with its description built by
    // productDescriptionSql; lines come in rowid order.
    l.source = QStringLiteral(
        "SELECT temp_factura.venta_id, temp_factura.vendedor_id, temp_factura.fecha, temp_factura.total_factura, "
        "temp_factura.producto_id, temp_factura.cantidad, temp_factura.precio, temp_factura.precio_pagado, "
        "%1, temp_factura.cantidad * temp_factura.precio_pagado, "
        "temp_factura.cantidad * (temp_factura.precio - temp_factura.precio_pagado) "
        "FROM temp_factura LEFT JOIN Productos ON Productos.Producto_ID = temp_factura.producto_id "
        "ORDER BY temp_factura.rowid")
        .arg(productDescriptionSql(QStringLiteral("Productos.descripcion")));
    // Columns name fields by position: 10 is the line's discount and 9 its amount, and the amount
    // is the only summed column.
    l.columns = {
        {4, QStringLiteral("Codigo"), Format::Text, 15, Align::Left, false},
        {8, QStringLiteral("Descripcion"), Format::Text, 32, Align::Left, false},
        {5, QStringLiteral("Cant."), Format::Number, 7, Align::Right, false},
        {6, QStringLiteral("Precio Unit."), Format::Money, 12, Align::Right, false},
        {10, QStringLiteral("Desc."), Format::Money, 10, Align::Right, false},
        {9, QStringLiteral("Importe"), Format::Money, 12, Align::Right, true},
    };
    l.showName = false;
    // Header and footer are plain functions that receive the rows of source.
    l.header = shopAndBuyer;
    l.footer = totals;
    return l;
}

}  // namespace qvn::reports::layouts
