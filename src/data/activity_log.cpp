/*
 * Inserts rows into logs_vendedores through one shared statement, storing the day's start as the
 * date and the time as text. writeLogRow gives any failure back to its caller without showing it.
 * Both logActivity forms go through EjecutoSQL, which shows the failure, and the short form stamps
 * the current moment.
 */
#include "data/activity_log.h"

#include <QSqlQuery>

#include "data/Funciones.h"
#include "platform/regional.h"

namespace qvn {

namespace {
const QString kInsertLogRow = QStringLiteral(
    "INSERT INTO logs_vendedores (vendedor_id, fecha, hora, tipo, monto) VALUES (?, ?, ?, ?, ?)");
}

Done writeLogRow(qint64 vendedorId, int tipo, Money monto, const QDateTime &when)
{
    QSqlQuery q = Statement::run(kInsertLogRow,
                                 {vendedorId, dbDayStart(when.date()), timeText(when.time()), tipo, monto.toDouble()});
    if (!q.isActive())
        return Done::failed(failureOf(q));
    return {};
}

bool logActivity(qint64 vendedorId, int tipo, Money monto, const QDate &day, const QString &hora)
{
    return EjecutoSQL(kInsertLogRow, {vendedorId, dbDayStart(day), hora, tipo, monto.toDouble()});
}

bool logActivity(qint64 vendedorId, int tipo, Money monto)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Date and time come from one currentDateTime call, so the two cannot fall on opposite sides
    // of midnight.
    return logActivity(vendedorId, tipo, monto, now.date(), timeText(now.time()));
}

}  // namespace qvn
