#pragma once
// The activity log (logs_vendedores): one row per login, cash close,
// cancellation, maintenance operation and administrator intervention.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "db/errors.h"
#include "data/money.h"

namespace qvn {

// Codes of logs_vendedores.tipo.
enum LogCode {
    LOG_LOGIN = 1,
    LOG_CIERRE_CAJA = 2,
    LOG_ANULACION = 3,
    LOG_BORRADO_TOTAL = 4,
    LOG_BORRADO_PRODUCTOS = 5,
    LOG_STOCK_CERO = 6,
    LOG_BORRADO_COMPRA = 7,
    LOG_INTERVENCION_ADMIN = 8,
};

// Writes one log row dated `when` (day and "hh:mm"). Shows nothing: for use
// inside a caller's transaction. The failure carries the database's reason.
// `monto` is the amount of a cash close, a cancelled ticket or a deleted
// intake; the other codes log none.
Done writeLogRow(qint64 vendedorId, int tipo, Money monto, const QDateTime &when);

// Writes one log row; a failure is shown like any failed statement.
bool logActivity(qint64 vendedorId, int tipo, Money monto, const QDate &day, const QString &hora);
bool logActivity(qint64 vendedorId, int tipo, Money monto = {});

}  // namespace qvn
