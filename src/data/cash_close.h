#pragma once
// A seller's cash close: the open sales summed per category, the close
// recorded, the per-category totals stored, the sales moved to the archive
// tables and the close logged.
//
// The whole close runs in one transaction (closeCashBox): either every row of
// it lands, or none does, the user sees one error and the open sales stay for
// the next close. No sale leaves the open tables without its archived copy.
//
// Counters, numbers and totals are 64-bit. The per-category figures count
// only the closing seller's open sales.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/errors.h"
#include "data/money.h"
#include "data/session.h"

namespace qvn {

// One category of a seller's open sale lines.
struct CategoryTotal {
    QVariant rubroId;     // null when the product was deleted since the sale
    QString rubro;        // the category's name as listed
    qint64 units = 0;
    Money amount;         // the exact sum of its lines' amounts, each to the cent
};

// What the close window lists and prints of one close. The data layer gives
// the figures; the texts are the window's, in its language, written by
// describeClose (widgets/cash_close_steps.h).
struct CashCloseDetail {
    QList<CategoryTotal> categories;
    qint64 units = 0;
    // TOTAL FACTURADO: the sum of the categories' amounts, which is the sum
    // of the closed sales' stored totals.
    Money total;
    // What rounding each sale's amount to pay up to 5 cents added.
    Money rounding;
    // TOTAL EN CAJA: what the customers paid, total + rounding.
    Money inDrawer() const { return total + rounding; }

    QStringList items;    // per category: " ", then the two detail lines when permitted
    QString cuerpo;       // the printable detail (empty when not permitted)
    QString limp;         // the total as text, or empty when not permitted
    QString redondeo;     // the rounding as text, or empty when not permitted
    QString enCaja;       // what the drawer holds as text, or empty when not permitted
};

// A seller sees the close's detail and may print it when c_caja is 1; an
// administrator (profile 1) always may.
bool closeDetailPermitted(const SessionState &state);

// A cash close done: its number, seller, moment and figures.
struct CashClose {
    qint64 cierreId = -1;
    qint64 vendedor = 0;
    QDateTime when;
    CashCloseDetail detail;
};

// Closes the cash box of the given session's seller (usuario_id) at the
// given moment (now when invalid): sums, records, stores the category
// totals, archives and logs, all in one transaction. On failure the database
// is as it was, the failure says why (the window shows it, after the
// rollback) and the close has no number (-1) and no figures.
Result<CashClose> closeCashBox(const SessionState &state, const QDateTime &when = QDateTime());

// Two steps of the close on their own: the seller's open sale lines summed
// per category, and the number of the next close (0 for the first close ever,
// else the highest number + 1). The failures carry the procedures' messages
// ("Error en la Funcion Cierre_Caja_Sub. ...", "... maxCierre. ...").
Result<CashCloseDetail> sumCategories(qint64 vendedor, const SessionState &state);
Result<qint64> closeNumber();

}  // namespace qvn
