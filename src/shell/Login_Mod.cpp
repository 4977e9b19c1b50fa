#include "shell/Login_Mod.h"

#include <QApplication>
#include <memory>

#include "data/cQueryReg.h"
#include "db/connection.h"
#include "db/file/network_drive.h"
#include "db/server/server_database.h"
#include "platform/datasource.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "shell/Informa_Actualizacion_ODBC.h"
#include "widgets/error_box.h"

namespace {

qvn::cQueryReg &g_registro()
{
    static qvn::cQueryReg registro;
    return registro;
}

QString dataSourceKey()
{
    return QString::fromLatin1(qvn::kDataSourceRoot) + QString::fromLatin1(kDataSourceName);
}

}  // namespace

QString &g_ruta_bd()
{
    static QString path;
    return path;
}

std::optional<qvn::ServerAddress> &g_servidor()
{
    static std::optional<qvn::ServerAddress> server;
    return server;
}

namespace {

// The server the data source names with psqlODBC's keys; none when it
// names the file.
std::optional<qvn::ServerAddress> serverOfDataSource()
{
    const auto currentUser = static_cast<std::uint32_t>(qvn::RegRoot::CurrentUser);
    auto read = [&](const char *name) {
        return g_registro().GetRegString(dataSourceKey(), QString::fromLatin1(name), currentUser).trimmed();
    };
    if (!qvn::isServerDriver(read("Driver")))
        return std::nullopt;
    qvn::ServerAddress address;
    address.host = read("Servername");
    bool numeric = false;
    const int port = read("Port").toInt(&numeric);
    if (numeric && port > 0)
        address.port = port;
    address.database = read("Database");
    address.user = read("Username");
    address.sslMode = read("SSLmode");
    return address;
}

// A data source that gives a value twice names two databases at once (the
// file's DBQ and the server's keys): only the first line of each would be
// read, and the till could sit on another database than the one meant. It is
// refused with the values and the file to mend; nothing is opened. The
// language is not known before a database is open: both are given.
bool refusedForRepeatedValues()
{
    const QStringList repeated = qvn::registry::repeatedNames(dataSourceKey());
    if (repeated.isEmpty())
        return false;
    const QString names = QLatin1Char('\'') + repeated.join(QStringLiteral("', '")) + QLatin1Char('\'');
    const QString file = qvn::registry::storePath();
    const QString section = QLatin1Char('[') + dataSourceKey() + QLatin1Char(']');
    qvn::msgBox(QStringLiteral("La fuente de datos %1 del archivo '%2' da mas de una vez: %3. No se abre ninguna "
                               "base de datos. Deje una sola linea de cada una (las del servidor o la del archivo, "
                               "DBQ) y vuelva a iniciar el programa.\n\n"
                               "The data source %1 in the file '%2' gives more than once: %3. No database is "
                               "opened. Keep one line of each (the server's, or the file's DBQ) and start the "
                               "program again.")
                    .arg(section, file, names),
                qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("Atencion"));
    return true;
}

}  // namespace

bool VerificoODBC()
{
    const auto currentUser = static_cast<std::uint32_t>(qvn::RegRoot::CurrentUser);
    g_servidor().reset();
    g_ruta_bd().clear();
    if (refusedForRepeatedValues())
        return false;
    g_servidor() = serverOfDataSource();
    if (g_servidor())
        return true;
    const QString dbq = g_registro().GetRegString(dataSourceKey(), QStringLiteral("DBQ"), currentUser);
    if (!dbq.isEmpty()) {
        g_ruta_bd() = dbq;
        return true;
    }
    Informa_Actualizacion_ODBC notice(QApplication::activeWindow());
    qvn::runModal(notice);
    return false;
}

namespace {

// A file on a network drive is opened, but only after the user has read
// that one computer at a time may use it.
void warnOfNetworkDrive(const QString &path)
{
    if (!qvn::isOnNetworkDrive(path))
        return;
    qvn::msgBox(QStringLiteral("La base de datos '%1' esta en una unidad de red. Ese archivo no debe ser usado por "
                               "varias computadoras a la vez: se puede dañar y perder ventas. Para varias cajas, "
                               "use un servidor de base de datos como explica el archivo README.\n\n"
                               "The database '%1' is on a network drive. The file must not be shared by several "
                               "computers at once: it can be damaged and sales lost. For several tills, use the "
                               "database server set-up described in the README.")
                    .arg(path),
                qvn::MsgButtons::Ok, qvn::MsgIcon::Exclamation, QStringLiteral("Atencion"));
}

}  // namespace

bool AbroBaseDatos()
{
    if (!g_servidor())
        warnOfNetworkDrive(g_ruta_bd());
    qvn::OpenError error;
    if (g_servidor() ? qvn::openServerDatabase(*g_servidor(), &error)
                     : qvn::openDatabase(g_ruta_bd(), qvn::databasePassword(), &error))
        return true;
    error_box::mostrar(QStringLiteral("Se produjo el Siguiente Error: ") + error.description
                       + QStringLiteral(" Numero: ") + QString::number(error.number)
                       + QStringLiteral(" Source: ") + error.source);
    return false;
}

void CreoODBC()
{
    const QString path = qvn::defaultDatabasePath();
    const qvn::Done delivered = qvn::deliverDatabase(path);
    QString failure = delivered.failure;
    bool ok = delivered.ok();
    if (ok) {
        ok = qvn::configDataSource(QStringLiteral("QSQLITE"),
                                   {QStringLiteral("DSN=") + QString::fromLatin1(kDataSourceName),
                                    QStringLiteral("Description=Quorvane"),
                                    QStringLiteral("DBQ=") + path,
                                    QStringLiteral("UID=Admin"),
                                    QStringLiteral("PWD=")});
        if (!ok)
            failure = QStringLiteral("No se pudo escribir ") + qvn::registry::storePath();
    }
    if (!ok)
        error_box::mostrar(QStringLiteral("Error, Creating ODBC Driver : ") + failure
                           + QStringLiteral(" Numero: 0 Source: "));
}
