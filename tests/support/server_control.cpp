/*
 * Stops, starts and restarts the test server for tests that lose their connection. For a local
 * server it finds the data directory, the config file and a pg_ctl matching the server's major
 * version. Through that pg_ctl it drives the cluster, using runuser as the cluster's owner when
 * running as root. When drivesTheCluster() is false, it only closes the one database to
 * connections and ends its sessions instead. m_stopped marks an outstanding stop so that the
 * destructor starts the server again, and each action returns an error text that is empty on
 * success.
 */
#include "support/server_control.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <unistd.h>

#include "support/server_admin.h"

namespace qvn::test {

namespace {

QString maintenanceValue(const QString &sql)
{
    return readOnTestServer(sql, QStringLiteral("postgres")).toString();
}

bool localServer()
{
    const QString host = qEnvironmentVariable("PGHOST");
    // An empty host or a path starting with '/' means a Unix socket in libpq; the other three
    // names are loopback.
    return host.isEmpty() || host.startsWith(QLatin1Char('/')) || host == QLatin1String("localhost")
        || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

}  // namespace

TestServerControl::TestServerControl(const QString &database)
    : m_database(database)
{
    if (!localServer()) {
        m_why = QStringLiteral("the test server is on another computer");
        return;
    }
    m_dataDirectory = maintenanceValue(QStringLiteral("SHOW data_directory"));
    m_configFile = maintenanceValue(QStringLiteral("SHOW config_file"));
    // server_version_num 160004 divided by 10000 gives major 16.
    const int major = maintenanceValue(QStringLiteral("SHOW server_version_num")).toInt() / 10000;
    // pg_virtualenv names the version's tools; else Debian's place for them.
    const QString pgConfig = qEnvironmentVariable("PG_CONFIG");
    // The directory named by PG_CONFIG is tried first; an empty candidate is skipped by the loop.
    const QStringList candidates{
        pgConfig.isEmpty() ? QString() : QFileInfo(pgConfig).dir().filePath(QStringLiteral("pg_ctl")),
        QStringLiteral("/usr/lib/postgresql/%1/bin/pg_ctl").arg(major)};
    for (const QString &candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isExecutable()) {
            m_pgCtl = candidate;
            break;
        }
    }
    const QFileInfo data(m_dataDirectory);
    // The checks run in order and only the first reason found is kept. A root process that does
    // not own the directory gets m_owner set instead of a reason.
    if (m_dataDirectory.isEmpty() || !data.isDir())
        m_why = QStringLiteral("the data directory cannot be read (SHOW data_directory: '%1')").arg(m_dataDirectory);
    else if (m_pgCtl.isEmpty())
        m_why = QStringLiteral("no pg_ctl for PostgreSQL %1").arg(major);
    else if (data.ownerId() != ::geteuid() && ::geteuid() != 0)
        m_why = QStringLiteral("the cluster belongs to the user %1").arg(data.owner());
    else if (data.ownerId() != ::geteuid())
        m_owner = data.owner();   // root runs pg_ctl as the cluster's owner
}

TestServerControl::~TestServerControl()
{
    // The server is started again only when a stop is still outstanding.
    if (m_stopped)
        start();
}

QString TestServerControl::pgCtl(const QStringList &arguments)
{
    QString program = m_pgCtl;
    QStringList args = arguments;
    // -w makes pg_ctl wait until the action completes, for at most 120 seconds; the 180000 ms
    // process wait below is longer, so pg_ctl's own timeout ends first.
    args << QStringLiteral("-D") << m_dataDirectory << QStringLiteral("-w") << QStringLiteral("-t")
         << QStringLiteral("120");
    if (!m_owner.isEmpty()) {
        args.prepend(program);
        // The call becomes runuser -u <owner> -- <pg_ctl> <arguments>.
        args = QStringList{QStringLiteral("-u"), m_owner, QStringLiteral("--")} + args;
        program = QStringLiteral("runuser");
    }
    QProcess process;
    // The server started by pg_ctl writes into its own log, never into a
    // pipe of this process.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    // A crash, a timeout or a nonzero exit returns a message with the full command line.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 %2 failed (exit %3)").arg(program, args.join(QLatin1Char(' '))).arg(process.exitCode());
    return QString();
}

QString TestServerControl::waitForConnections()
{
    // 300 tries at 100 ms each wait about 30 seconds.
    for (int tries = 0; tries < 300; ++tries) {
        // A failed read gives an invalid value, and its toInt() is 0.
        if (readOnTestServer(QStringLiteral("SELECT 1"), m_database).toInt() == 1)
            return QString();
        QThread::msleep(100);
    }
    return QStringLiteral("the server takes no connections after its start");
}

QString TestServerControl::restart(const QString &mode)
{
    if (!drivesTheCluster()) {
        // Without cluster control, a restart only ends the database's other sessions, keeping this
        // connection's own backend, and `mode` is not used.
        return runOnTestServer({QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                                               "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                                    .arg(m_database)});
    }
    // The log lives in the data directory, next to the cluster.
    const QString log = QDir(m_dataDirectory).filePath(QStringLiteral("restarted_by_tests.log"));
    if (const QString failed = pgCtl({QStringLiteral("restart"), QStringLiteral("-m"), mode, QStringLiteral("-l"), log});
        !failed.isEmpty())
        return failed;
    return waitForConnections();
}

QString TestServerControl::stop()
{
    // Connections are refused first, so the ended sessions cannot reconnect at once.
    const QString failed = drivesTheCluster()
        ? pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")})
        : runOnTestServer(
              {QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(m_database),
               QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = '%1'")
                   .arg(m_database)});
    // Set only on success, so the destructor never starts a server that was not stopped.
    m_stopped = failed.isEmpty();
    return failed;
}

QString TestServerControl::start()
{
    if (!m_stopped)
        return QString();
    if (!drivesTheCluster()) {
        // The flag is cleared before the statement runs, so the destructor does not repeat this
        // statement even when it fails.
        m_stopped = false;
        return runOnTestServer({QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS true").arg(m_database)});
    }
    const QString log = QDir(m_dataDirectory).filePath(QStringLiteral("restarted_by_tests.log"));
    // -o hands the server the config file it reported, which need not lie inside the data
    // directory.
    if (const QString failed = pgCtl({QStringLiteral("start"), QStringLiteral("-l"), log, QStringLiteral("-o"),
                                      QStringLiteral("-c config_file=%1").arg(m_configFile)});
        !failed.isEmpty())
        return failed;
    // Cleared once pg_ctl succeeds, before the wait, so a server that is slow to accept
    // connections still counts as started.
    m_stopped = false;
    return waitForConnections();
}

}  // namespace qvn::test
