#pragma once
// A week of a small shop already closed: archived sales of two sellers over
// three days and two categories, with the cost recorded on each line, one
// product deleted since, one sale still open, and the activity log of those
// days.
//
//   day         time      seller  ticket  lines (qty x charged, cost)
//   01/12/2026  09:15:00  Ana     1       Agua 4 x 2 (0,5)   Arroz 3 x 1,1 (1,5)
//   01/12/2026  10:00:00  Luis    2       Gaseosa 4 x 2,05 (1,1)
//   02/12/2026  11:00:00  Ana     4       Agua 2 x 2 (0,5)   Yerba 1 x 4 (2) [deleted]
//   02/12/2026  23:59:59  Ana     3       Agua 3 x 2 (0,5)   Gaseosa 1 x 1,85 (1,1)
//   03/12/2026  00:00:00  Luis    5       Arroz 1 x 3,1 (1,5)
//   02/12/2026  12:00:00  Ana     open    Agua 10 x 2 (0,5)  (not closed yet)
#include <QString>

#include "support/fixture.h"

namespace qvn::test {

inline constexpr qint64 kAgua = 7790001;
inline constexpr qint64 kGaseosa = 7790002;
inline constexpr qint64 kArroz = 7790003;
inline constexpr qint64 kYerba = 7790009;   // sold, then deleted

struct ArchiveShop {
    int bebidas = 0;
    int almacen = 0;
    int ana = 0;     // "Ana Paz", login "ana"
    int luis = 0;    // "Luis D'Angelo", login "luis"
    int admin = 1;   // "Administrador"
};

inline void addArchivedLine(bool archived, int order, qint64 product, double quantity, double charged, double cost)
{
    const QString table = archived ? QStringLiteral("Pedido_historico") : QStringLiteral("Pedido");
    exec(QStringLiteral("INSERT INTO %1 (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, "
                        "desc_momento, precio_costo) VALUES (?, ?, 0, ?, ?, ?, 0, ?)").arg(table),
         {order, product, quantity, charged, charged, cost});
}

inline void addArchivedSale(bool archived, int ticket, int order, int seller, const QString &when, double total,
                            double cost)
{
    const QString table = archived ? QStringLiteral("ventas_historico") : QStringLiteral("ventas");
    exec(QStringLiteral("INSERT INTO %1 (venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, "
                        "Total_Costo) VALUES (?, ?, ?, ?, ?, ?)").arg(table),
         {ticket, order, seller, when, total, cost});
}

inline void addLogRow(int user, const QString &day, const QString &time, int code, double amount)
{
    exec(QStringLiteral("INSERT INTO logs_vendedores (vendedor_id, fecha, hora, tipo, monto) VALUES (?, ?, ?, ?, ?)"),
         {user, day + QStringLiteral(" 00:00:00"), time, code, amount});
}

inline ArchiveShop addArchiveShop()
{
    ArchiveShop s;
    s.bebidas = addCategory(QStringLiteral("Bebidas"), 0);
    s.almacen = addCategory(QStringLiteral("Almacen"), 10);
    addProduct(kAgua, QStringLiteral("Agua"), 2, s.bebidas, 30, 0.5);
    addProduct(kGaseosa, QStringLiteral("Gaseosa"), 2.05, s.bebidas, 12, 1.1);
    addProduct(kArroz, QStringLiteral("Arroz"), 3.1, s.almacen, 7, 1.5);
    s.ana = addUser(QStringLiteral("ana"), QStringLiteral("ana"), 2, QStringLiteral("Ana Paz"));
    s.luis = addUser(QStringLiteral("luis"), QStringLiteral("luis"), 2, QStringLiteral("Luis D'Angelo"));

    addArchivedLine(true, 10, kAgua, 4, 2, 0.5);
    addArchivedLine(true, 10, kArroz, 3, 1.1, 1.5);
    addArchivedSale(true, 1, 10, s.ana, QStringLiteral("2026-12-01 09:15:00"), 11.3, 6.5);
    addArchivedLine(true, 20, kGaseosa, 4, 2.05, 1.1);
    addArchivedSale(true, 2, 20, s.luis, QStringLiteral("2026-12-01 10:00:00"), 8.2, 4.4);
    addArchivedLine(true, 40, kAgua, 2, 2, 0.5);
    addArchivedLine(true, 40, kYerba, 1, 4, 2);
    addArchivedSale(true, 4, 40, s.ana, QStringLiteral("2026-12-02 11:00:00"), 8, 3);
    addArchivedLine(true, 30, kAgua, 3, 2, 0.5);
    addArchivedLine(true, 30, kGaseosa, 1, 1.85, 1.1);
    addArchivedSale(true, 3, 30, s.ana, QStringLiteral("2026-12-02 23:59:59"), 7.85, 2.6);
    addArchivedLine(true, 50, kArroz, 1, 3.1, 1.5);
    addArchivedSale(true, 5, 50, s.luis, QStringLiteral("2026-12-03 00:00:00"), 3.1, 1.5);
    addArchivedLine(false, 60, kAgua, 10, 2, 0.5);
    addArchivedSale(false, 6, 60, s.ana, QStringLiteral("2026-12-02 12:00:00"), 20, 5);

    // The log of those days: logins, closes with their totals, a cancelled
    // ticket, an administrator intervention.
    addLogRow(s.ana, QStringLiteral("2026-12-01"), QStringLiteral("09:00"), 1, 0);
    addLogRow(s.luis, QStringLiteral("2026-12-01"), QStringLiteral("09:55"), 1, 0);
    addLogRow(s.ana, QStringLiteral("2026-12-01"), QStringLiteral("18:30"), 2, 11.3);
    addLogRow(s.luis, QStringLiteral("2026-12-01"), QStringLiteral("19:05"), 2, 8.2);
    addLogRow(s.admin, QStringLiteral("2026-12-02"), QStringLiteral("10:40"), 8, 0);
    addLogRow(s.ana, QStringLiteral("2026-12-02"), QStringLiteral("10:45"), 3, 4.5);
    addLogRow(s.ana, QStringLiteral("2026-12-03"), QStringLiteral("00:05"), 2, 15.85);
    return s;
}

}  // namespace qvn::test
