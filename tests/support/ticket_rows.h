#pragma once
// Stored tickets written straight into the tables, open (ventas/Pedido) or
// archived by a cash close (ventas_historico/Pedido_historico).
#include <QList>
#include <QString>

#include "support/fixture.h"

namespace qvn::test {

inline constexpr qint64 kBread = 7790001000012;
inline constexpr qint64 kMilk = 7790001000029;

// A small shop: bread (5, 10 in stock) and milk (6, 5 in stock) in the
// category "Almacen", and the seller "ana" (Ana Paz), whose number it returns.
inline int addGroceryShop()
{
    const int category = addCategory(QStringLiteral("Almacen"), 0);
    addProduct(kBread, QStringLiteral("Pan"), 5, category, 10);
    addProduct(kMilk, QStringLiteral("Leche"), 6, category, 5);
    return addUser(QStringLiteral("ana"), QStringLiteral("ana"), 2, QStringLiteral("Ana Paz"));
}

struct TicketLine {
    qint64 product;
    double quantity;
    double unitCharged;    // Pedido.importe
    double listPrice;      // Pedido.precio_momento
    double discount;       // Pedido.desc_momento (whole line)
};

inline void addTicket(bool archived, qint64 ticket, int order, int seller, const QString &saleDate,
                      const QList<TicketLine> &lines)
{
    const QString ventas = archived ? QStringLiteral("ventas_historico") : QStringLiteral("ventas");
    const QString pedido = archived ? QStringLiteral("Pedido_historico") : QStringLiteral("Pedido");
    double total = 0;
    for (const TicketLine &l : lines) {
        exec(QStringLiteral("INSERT INTO %1 (Pedido_ID, Producto_ID, cantidad, importe, precio_momento, "
                            "desc_momento, precio_costo) VALUES (?, ?, ?, ?, ?, ?, 0)").arg(pedido),
             {order, l.product, l.quantity, l.unitCharged, l.listPrice, l.discount});
        total += l.quantity * l.unitCharged;
    }
    exec(QStringLiteral("INSERT INTO %1 (venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, "
                        "Total_Costo) VALUES (?, ?, ?, ?, ?, 0)").arg(ventas),
         {ticket, order, seller, saleDate, total});
}

}  // namespace qvn::test
