/*
 * Runs action statements, showing any failure in the error dialog, and copies the single config
 * row into the session. Columns are read in SELECT order into the session's fields, and the copy
 * stops at the first value that cannot be read.
 */
#include "data/Funciones.h"

#include <QSqlError>

#include "db/errors.h"
#include "platform/regional.h"

bool EjecutoSQL(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = qvn::Statement::run(sql, values);
    if (q.isActive())
        return true;
    // The database's reason becomes the dialog text here; the caller only gets false.
    qvn::reportError(qvn::sqlErrorText(qvn::failureOf(q)));
    return false;
}

void CargoConfiguracion(qvn::SessionState &state)
{
    if (!qvn::databaseOpen())
        return;
    QSqlQuery q = qvn::Statement::run(QStringLiteral(
        "SELECT imp_ticket,imp_ticket_default,conf_desc,imp_desc,idioma,cant_por,c_caja FROM config "));
    // With no database, a failed query or no row, the session keeps every value it had.
    if (!q.isActive() || !q.next())
        return;

    // Reads one column as a 16-bit whole number; false for Null or out of range.
    auto read = [&q](int position, qint16 &target) {
        const QVariant v = q.value(position);
        if (v.isNull())
            return false;
        bool ok = false;
        // Reading through double also accepts a number stored as text or as a real before the
        // 16-bit range check.
        const double d = v.toDouble(&ok);
        if (!ok)
            return false;
        const auto value = qvn::toInt16(d);
        if (!value)
            return false;
        target = *value;
        return true;
    };

    // Short-circuit order: fields before the failing column are already written, and later ones
    // keep their old values.
    if (!read(0, state.imp_ticket) || !read(1, state.imp_ticket_def) || !read(2, state.conf_desc)
        || !read(3, state.imp_desc) || !read(4, state.lang))
        return;
    // A Null in the last two columns is not a failure; it sets the defaults 5 for cant_por and 1
    // for c_caja.
    if (q.value(5).isNull())
        state.cant_por = 5;
    else if (!read(5, state.cant_por))
        return;
    // c_caja is the last step, so its read result is ignored, and an unreadable value leaves the
    // old one.
    if (q.value(6).isNull())
        state.c_caja = 1;
    else
        read(6, state.c_caja);
}
