#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "data/Funciones.h"
#include "data/connection.h"
#include "data/password.h"
#include "platform/datasource.h"
#include "platform/registry.h"
#include "shell/Login_Mod.h"

namespace qvn::test {

namespace {

// Delivering hashes the administrator's password, which is slow on purpose;
// tests copy one delivered file instead.
QString templateDatabase()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.path() + QStringLiteral("/template.db");
        if (const qvn::Done delivered = qvn::deliverDatabase(path); !delivered)
            qFatal("cannot deliver the template database: %s", qPrintable(delivered.failure));
    }
    return path;
}

}  // namespace

Environment::Environment()
{
    templateDatabase();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    QDir().mkpath(m_dir.path() + QStringLiteral("/config"));
    QDir().mkpath(m_dir.path() + QStringLiteral("/data"));
}

Environment::~Environment()
{
    endRun();
}

void endRun()
{
    qvn::closeDatabase();
    g_ruta_bd().clear();
}

QString Environment::databasePath() const
{
    return qvn::defaultDatabasePath();
}

void Environment::writeDataSource(const QString &dbq)
{
    QVERIFY(qvn::configDataSource(QStringLiteral("QSQLITE"),
                                  {QStringLiteral("DSN=zorido"), QStringLiteral("DBQ=") + dbq}));
}

void Environment::freshDatabase()
{
    const QString path = databasePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QVERIFY(QFile::copy(templateDatabase(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    writeDataSource(path);
    qvn::OpenError error;
    QVERIFY2(qvn::openDatabase(path, QString(), &error), qPrintable(error.description));
}

void exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = qvn::Statement::run(sql, values);
    QVERIFY2(q.isActive(), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
}

QVariant value(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = qvn::Statement::run(sql, values);
    if (!q.isActive() || !q.next())
        return QVariant();
    return q.value(0);
}

int countRows(const QString &table)
{
    return value(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

QStringList snapshot()
{
    QStringList out;
    for (const char *table : {"Productos", "Pedido", "ventas", "facturas", "Pedido_historico", "ventas_historico",
                              "Anulados", "logs_vendedores", "Cierre_Caja_Historial", "Totalizadora_Cierre",
                              "sqlite_sequence"}) {
        QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            out << QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

int addCategory(const QString &name, int discountPercent)
{
    exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES (?, ?)"), {name, discountPercent});
    return value(QStringLiteral("SELECT max(rubro_id) FROM Rubros")).toInt();
}

void addProduct(qint64 code, const QString &description, double price, int categoryId, int stock, double cost,
                qint64 alternativeCode)
{
    exec(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant, "
                        "codigo_alternativo, cant_promo, precio_promo) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
         {code, description, price, categoryId, stock,
          alternativeCode ? QVariant(alternativeCode) : QVariant(QMetaType::fromType<qint64>()), cost});
}

int addUser(const QString &login, const QString &password, int profile, const QString &fullName,
            const QString &active)
{
    exec(QStringLiteral("INSERT INTO Usuarios (usuario, \"contraseña\", perfil, nomyape, direccion, telefono, "
                        "activo) VALUES (?, ?, ?, ?, '', '', ?)"),
         {login, qvn::hashPassword(password), profile, fullName, active});
    return value(QStringLiteral("SELECT max(vendedor_id) FROM Usuarios")).toInt();
}

}  // namespace qvn::test
