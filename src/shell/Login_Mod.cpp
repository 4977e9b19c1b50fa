#include "shell/Login_Mod.h"

#include <QApplication>
#include <memory>

#include "data/cQueryReg.h"
#include "data/connection.h"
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

bool VerificoODBC()
{
    const auto currentUser = static_cast<std::uint32_t>(qvn::RegRoot::CurrentUser);
    const QString dbq = g_registro().GetRegString(dataSourceKey(), QStringLiteral("DBQ"), currentUser);
    if (!dbq.isEmpty()) {
        g_ruta_bd() = dbq;
        return true;
    }
    Informa_Actualizacion_ODBC notice(QApplication::activeWindow());
    qvn::runModal(notice);
    return false;
}

bool AbroBaseDatos()
{
    qvn::OpenError error;
    if (qvn::openDatabase(g_ruta_bd(), qvn::databasePassword(), &error))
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
