#pragma once
// Test isolation: a temporary home for the registry store and the database,
// and a fresh database created from the schema.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qvn::test {

// The tests run on a PostgreSQL server (QVN_TEST_SERVER set; libpq's
// PGHOST, PGPORT and PGUSER name it) instead of a file: every fresh
// database is then a database of its own on that server.
bool onTestServer();

class Environment {
public:
    // Points XDG_CONFIG_HOME and XDG_DATA_HOME at a new temporary folder.
    Environment();
    ~Environment();

    QString root() const { return m_dir.path(); }

    // Delivers a fresh database at the default path (or on the test server),
    // writes the data source that names it, and opens it as the program's
    // connection.
    void freshDatabase();
    // Only writes the data source (DBQ) naming the given file.
    void writeDataSource(const QString &dbq);

    QString databasePath() const;

private:
    QTemporaryDir m_dir;
};

// Ends a run of the program as far as the database goes: closes the open
// database and forgets the file the start-up found, so that the next main
// window starts afresh. The Environment does this when it ends.
void endRun();

// Runs a statement on the open database and fails the test on error.
void exec(const QString &sql, const QVariantList &values = {});
// The first column of the first row.
QVariant value(const QString &sql, const QVariantList &values = {});
// Number of rows of a table.
int countRows(const QString &table);

// The table that keeps the number counters (name, seq) of the open
// database: SQLite's own on the file; on the server a table that keeps them
// as the file does (its sequences run on past a rolled back row).
QString countersTable();

// Every row of the tables that sales, cancellations and cash closes touch,
// as text: compare two snapshots to prove that a refused or failed
// operation changed nothing.
QStringList snapshot();

// Inserts a category and returns its number.
int addCategory(const QString &name, int discountPercent);
// Inserts a product.
void addProduct(qint64 code, const QString &description, double price, int categoryId, int stock,
                double cost = 0.0, qint64 alternativeCode = 0);
// Inserts an active user and returns its number; the password is hashed.
int addUser(const QString &login, const QString &password, int profile, const QString &fullName,
            const QString &active = QStringLiteral("Si"));

}  // namespace qvn::test
