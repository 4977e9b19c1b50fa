// quorvane-to-server: moves a shop from its database file to an empty
// database on a PostgreSQL server, then compares the two table by table.
//
//   quorvane-to-server /ruta/Bd_v05.db --server 192.168.1.10 --port 5432
//       --database tienda --user quorvane
//
// The password is libpq's: ~/.pgpass (or PGPASSFILE) or PGPASSWORD; it is
// never an argument. Exit status: 0 moved and every table agrees, 1 refused
// or failed (nothing copied), 2 copied but some table disagrees.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "db/connection.h"
#include "db/server/move_compare.h"
#include "db/server/server_move.h"

// Runs the move from the command line: it reads the file path and server options, fills a
// qvn::ServerAddress, calls qvn::moveFileToServer, then qvn::compareFileWithServer on the same
// file, and prints each table's agreement. The comparison runs only after a successful move, and
// qvn::closeDatabase is called on every path that follows the move attempt.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane-to-server"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Copia el archivo de base de datos de un comercio (SQLite) a una base de datos vacía de un "
                       "servidor PostgreSQL, y compara las dos tabla por tabla. El archivo solo se lee. La contraseña "
                       "se toma de ~/.pgpass o de PGPASSWORD."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("ARCHIVO"), QStringLiteral("El archivo de la base de datos (Bd_v05.db)."));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Nombre o dirección del servidor."),
                                    QStringLiteral("HOST"), QStringLiteral("localhost"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Puerto del servidor."), QStringLiteral("P"),
                                  QStringLiteral("5432"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Base de datos (vacía) del servidor."),
                                      QStringLiteral("D"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Usuario del servidor."), QStringLiteral("U"));
    const QCommandLineOption sslMode(QStringLiteral("sslmode"), QStringLiteral("sslmode de libpq (p. ej. require)."),
                                     QStringLiteral("MODO"));
    parser.addOptions({server, port, database, user, sslMode});
    parser.process(app);

    bool portIsNumber = false;
    qvn::ServerAddress address;
    address.host = parser.value(server);
    // toInt reports through portIsNumber whether the text was a whole number, so a value such as
    // "54x" is refused below rather than becoming port 0.
    address.port = parser.value(port).toInt(&portIsNumber);
    address.database = parser.value(database);
    address.user = parser.value(user);
    address.sslMode = parser.value(sslMode);
    // Only --database lacks a default and must be given; --user and --sslmode may stay empty and
    // are passed on as they are.
    if (parser.positionalArguments().size() != 1 || address.database.isEmpty() || !portIsNumber) {
        err << QStringLiteral("Uso: quorvane-to-server ARCHIVO --server HOST --port P --database D --user U\n");
        return 1;
    }
    const QString file = parser.positionalArguments().constFirst();

    const auto moved = qvn::moveFileToServer(file, address);
    if (!moved) {
        err << moved.failure << Qt::endl;
        // The database is closed on this failure path as well as after the comparison.
        qvn::closeDatabase();
        return 1;
    }
    out << QStringLiteral("Copiadas %1 tablas, %2 filas, de '%3' al %4.\n")
               .arg(moved->tables).arg(moved->rows).arg(file, address.describe());
    // Only the file is passed here; the server side is not given again, and closeDatabase runs
    // only after this call returns.
    const auto compared = qvn::compareFileWithServer(file);
    qvn::closeDatabase();
    if (!compared) {
        err << compared.failure << Qt::endl;
        // A failed comparison exits with 2, not 1, because the copy has already been made.
        return 2;
    }
    bool allAgree = true;
    for (const qvn::TableAgreement &table : *compared) {
        out << table.describe() << '\n';
        // Every table is still printed after a disagreement; once allAgree is false the && skips
        // calling agrees() for the remaining tables.
        allAgree = allAgree && table.agrees();
    }
    out << (allAgree ? QStringLiteral("El archivo y el servidor coinciden en todas las tablas.\n")
                     : QStringLiteral("ATENCION: el archivo y el servidor NO coinciden en todas las tablas.\n"));
    // For example, three tables where only one disagrees print three lines plus the warning, and
    // the exit status is 2.
    return allAgree ? 0 : 2;
}
