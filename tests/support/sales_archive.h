#pragma once
// A shop with a few days of closed (archived) sales by two sellers over two
// categories, cancellations, stock intakes and cash closes, for the report
// tests. Figures of the period 01/12/2026 to 02/12/2026:
//   sales        Almacen 21 (Pan 3 x 5, Leche 1 x 6), Bebidas 7,8 (Cola 3 x 1,5, Agua 3 x 1,1)
//   purchases    80,25 (lots bought on 01/12 and 02/12)
//   cancellations 17 (Pan 5 by ana on 02/12, Leche 12 by beto on 01/12)
// Outside it: a sale on 30/11 at 23:59:59 and one on 03/12 at 00:00:00, a
// lot bought on 29/11, a cancellation made on 03/12, and a product cancelled
// in the sale window before its sale was stored (no dates).
#include "support/ticket_rows.h"

namespace qvn::test {

inline constexpr qint64 kCola = 7790002000011;
inline constexpr qint64 kWater = 7790002000028;
inline constexpr qint64 kSoap = 7790003000017;

struct SalesArchive {
    int almacen = 0;
    int bebidas = 0;
    int limpieza = 0;
    int ana = 0;
    int beto = 0;
};

inline void addCancelled(qint64 product, int canceller, const QVariant &saleDate, double quantity, double amount,
                         const QVariant &ticket, const QVariant &cancelDate)
{
    exec(QStringLiteral("INSERT INTO Anulados (producto_id, vendedor_id, fecha_venta, cantidad, monto, venta_id, "
                        "fecha_anulacion, motivo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {product, canceller, saleDate, quantity, amount, ticket, cancelDate,
          cancelDate.isNull() ? QVariant() : QVariant(QStringLiteral("error de carga"))});
}

inline void addLot(int lot, qint64 product, double price, int quantity, const QString &bought)
{
    exec(QStringLiteral("INSERT INTO Lote_Producto (lote_id, producto_id, precio_lote, cantidad_lote, "
                        "fecha_vencimiento, fecha_compra, Proveedor_id) VALUES (?, ?, ?, ?, '2100-01-01 00:00:00', "
                        "?, 0)"),
         {lot, product, price, quantity, bought});
}

inline void addCloseTotal(int seller, int category, double amount, const QString &when)
{
    exec(QStringLiteral("INSERT INTO Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) "
                        "VALUES (?, ?, ?, ?)"),
         {seller, category, amount, when});
}

inline SalesArchive addSalesArchive()
{
    SalesArchive a;
    a.ana = addGroceryShop();
    a.almacen = value(QStringLiteral("SELECT rubro_id FROM Rubros WHERE descripcion = 'Almacen'")).toInt();
    a.bebidas = addCategory(QStringLiteral("Bebidas"), 0);
    a.limpieza = addCategory(QStringLiteral("Limpieza"), 0);
    addProduct(kCola, QStringLiteral("Cola"), 1.5, a.bebidas, -2);
    addProduct(kWater, QStringLiteral("Agua"), 1.1, a.bebidas, 0);
    addProduct(kSoap, QStringLiteral("Jabon"), 3, a.limpieza, 4);
    a.beto = addUser(QStringLiteral("beto"), QStringLiteral("beto"), 2, QStringLiteral("Beto Gil"));

    addTicket(true, 1, 1, a.ana, QStringLiteral("2026-12-01 00:00:00"), {{kBread, 2, 5, 5, 0}, {kCola, 3, 1.5, 1.5, 0}});
    addTicket(true, 2, 2, a.beto, QStringLiteral("2026-12-01 23:59:59"), {{kWater, 3, 1.1, 1.1, 0}, {kMilk, 1, 6, 6, 0}});
    addTicket(true, 3, 3, a.ana, QStringLiteral("2026-12-02 10:00:00"), {{kBread, 1, 5, 5, 0}});
    addTicket(true, 4, 4, a.beto, QStringLiteral("2026-11-30 23:59:59"), {{kMilk, 10, 6, 6, 0}});
    addTicket(true, 5, 5, a.ana, QStringLiteral("2026-12-03 00:00:00"), {{kCola, 1, 1.5, 1.5, 0}});

    addCancelled(kBread, a.ana, QStringLiteral("2026-12-01 09:00:00"), 1, 5, 90, QStringLiteral("2026-12-02 08:00:00"));
    addCancelled(kMilk, a.beto, QStringLiteral("2026-12-01 12:00:00"), 2, 12, 91, QStringLiteral("2026-12-01 12:30:00"));
    addCancelled(kCola, a.beto, QStringLiteral("2026-11-30 18:00:00"), 1, 1.5, 92, QStringLiteral("2026-12-03 09:00:00"));
    addCancelled(kWater, a.ana, QVariant(), 1, 1.1, QVariant(), QVariant());

    addLot(1, kBread, 50, 10, QStringLiteral("2026-12-01 00:00:00"));
    addLot(2, kCola, 30.25, 24, QStringLiteral("2026-12-02 00:00:00"));
    addLot(3, kMilk, 99, 30, QStringLiteral("2026-11-29 00:00:00"));

    addCloseTotal(a.ana, a.almacen, 10, QStringLiteral("2026-12-01 20:00:00"));
    addCloseTotal(a.ana, a.bebidas, 4.5, QStringLiteral("2026-12-01 20:00:00"));
    addCloseTotal(a.beto, a.almacen, 6, QStringLiteral("2026-12-01 23:59:59"));
    addCloseTotal(a.beto, a.bebidas, 3.3, QStringLiteral("2026-12-01 23:59:59"));
    addCloseTotal(a.ana, a.almacen, 5, QStringLiteral("2026-12-02 20:00:00"));
    return a;
}

}  // namespace qvn::test
