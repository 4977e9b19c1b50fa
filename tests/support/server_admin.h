#pragma once
// Tests that make databases of their own on the test server (moving a file
// to an empty one, refusing a foreign one): the server's address and a
// connection to its maintenance database.
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/server/server_database.h"

namespace qvn::test {

// The test run's server (libpq's PGHOST, PGPORT, PGUSER) with `database`.
qvn::ServerAddress testServer(const QString &database);

// Writes the data source (DSN zorido) that names `address` with `driver`
// into the registry store; false when it cannot.
bool writeServerDataSource(const qvn::ServerAddress &address, const QString &driver = QStringLiteral("PostgreSQL"));

// Runs statements on `database` of the test server, on a connection of
// their own; the first failure's text, or "" when all ran.
QString runOnTestServer(const QStringList &statements, const QString &database = QStringLiteral("postgres"));

// The first column of the first row of a read on `database`.
QVariant readOnTestServer(const QString &sql, const QString &database);

// An empty database on the test server, dropped (with whatever is still
// connected to it) when this goes.
class EmptyServerDatabase {
public:
    explicit EmptyServerDatabase(const QString &stem);
    ~EmptyServerDatabase();
    EmptyServerDatabase(const EmptyServerDatabase &) = delete;
    EmptyServerDatabase &operator=(const EmptyServerDatabase &) = delete;

    QString name() const { return m_name; }
    qvn::ServerAddress address() const { return testServer(m_name); }

private:
    QString m_name;
};

}  // namespace qvn::test
