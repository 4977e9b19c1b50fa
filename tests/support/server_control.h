#pragma once
// The test server itself restarted, stopped and started again under a
// running test, as after an update or a power cut. The test server's
// cluster is found through the server (its data directory and
// configuration file) and driven with the pg_ctl of its version, run as the
// system user that owns the cluster (under pg_virtualenv run as root, the
// postgres user). Where the cluster cannot be driven from here (a server
// elsewhere, no pg_ctl), the test's own connections to the server are ended
// from another connection instead (pg_terminate_backend), and a stopped
// server is played by refusing new connections to the database.
#include <QString>

namespace qvn::test {

class TestServerControl {
public:
    // `database`: the database whose connections the stand-in ends or
    // refuses when the cluster cannot be driven.
    explicit TestServerControl(const QString &database);
    // A server left stopped is started again.
    ~TestServerControl();
    TestServerControl(const TestServerControl &) = delete;
    TestServerControl &operator=(const TestServerControl &) = delete;

    // Whether the cluster itself is restarted and stopped (pg_ctl), rather
    // than played by ending connections; why not otherwise.
    bool drivesTheCluster() const { return m_why.isEmpty(); }
    QString whyNot() const { return m_why; }

    // Restarts the server with pg_ctl's shutdown mode ("fast", "immediate")
    // and waits until it takes connections again; "" or why it failed.
    QString restart(const QString &mode);
    // Stops the server (fast); "" or why it failed.
    QString stop();
    // Starts the stopped server and waits until it takes connections.
    QString start();

private:
    QString pgCtl(const QStringList &arguments);
    QString waitForConnections();

    QString m_database;
    QString m_pgCtl;
    QString m_dataDirectory;
    QString m_configFile;
    QString m_owner;   // the system user to run pg_ctl as; "" for this one
    QString m_why;
    bool m_stopped = false;
};

}  // namespace qvn::test
