/*
 * Keeps one prepared forward-only query per SQL text for the connection whose driver it last saw.
 * A different driver, or that driver being destroyed, clears the cache and raises the generation.
 * PreparedStatement keeps the pointer and the generation it got, so it calls preparedQuery again
 * only after a clearing.
 */
#include "data/prepared.h"

#include <QHash>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <memory>

#include "data/Funciones.h"

namespace qvn {

namespace {

struct Cache {
    QPointer<QSqlDriver> driver;
    QMetaObject::Connection closing;
    QHash<QString, std::shared_ptr<QSqlQuery>> statements;
    quint64 generation = 1;   // changes whenever the statements are forgotten
};

Cache &cache()
{
    static Cache c;
    return c;
}

}  // namespace

QSqlQuery *preparedQuery(const QString &sql, QString *error)
{
    QSqlDatabase db = g_db();
    Cache &c = cache();
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("No hay una base de datos abierta.");
        return nullptr;
    }
    if (c.driver != db.driver()) {
        forgetPreparedQueries();
        c.driver = db.driver();
        c.closing = QObject::connect(c.driver, &QObject::destroyed, [] { forgetPreparedQueries(); });
    }
    if (const auto found = c.statements.constFind(sql); found != c.statements.cend())
        return found->get();
    auto query = std::make_shared<QSqlQuery>(db);
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        if (error)
            *error = query->lastError().text();
        return nullptr;
    }
    c.statements.insert(sql, query);
    return query.get();
}

void forgetPreparedQueries()
{
    Cache &c = cache();
    // Disconnecting first stops the old driver's destroyed signal from later clearing a cache that
    // by then serves another connection.
    QObject::disconnect(c.closing);
    c.statements.clear();
    c.driver = nullptr;
    ++c.generation;
}

QSqlQuery *PreparedStatement::get(QString *error)
{
    const Cache &c = cache();
    // A failed prepare leaves m_query null, so the next call tries to prepare the statement again.
    if (m_query && m_generation == c.generation)
        return m_query;
    m_query = preparedQuery(m_sql, error);
    m_generation = c.generation;
    return m_query;
}

}  // namespace qvn
