/*
 * Supplies the bundled schema text from a Qt resource and splits it into statements, one per
 * entry. It also picks out the schema's one-line index statements, gives LIMIT 0 probes that tell
 * the program's tables from others, and fills a new database by running the statements in order
 * and then storing the hash of the administrator's first password.
 */
#include "db/schema_source.h"

#include <QFile>
#include <QSqlQuery>

#include "db/password.h"

// The schema is a resource of the data library: register it before use.
static void initSchemaResource()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in this free function,
    // which is called before every read.
    Q_INIT_RESOURCE(schema);
}

namespace qvn {

QString bundledSchema()
{
    initSchemaResource();
    QFile schemaFile(QStringLiteral(":/qvn/schema.sql"));
    // An empty string when the resource cannot be opened.
    if (!schemaFile.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(schemaFile.readAll());
}

QStringList schemaStatements(const QString &schema)
{
    QStringList statements;
    QString statement;
    // A statement ends at a line whose trimmed text ends in ';'. Example: "CREATE TABLE a (\n x
    // INT\n);" is one entry. Only whole lines starting with "--" are dropped, and text after the
    // last ';' is never returned.
    for (const QString &line : schema.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (!line.trimmed().endsWith(QLatin1Char(';')))
            continue;
        statements << statement;
        statement.clear();
    }
    return statements;
}

QStringList laterIndexStatements(const QString &schema)
{
    QStringList statements;
    for (const QString &line : schema.split(QLatin1Char('\n'))) {
        // Matches only lines that begin with this exact text, so an indented or multi-line index
        // statement is not picked.
        if (line.startsWith(QLatin1String("CREATE INDEX IF NOT EXISTS ")))
            statements << line;
    }
    return statements;
}

QStringList ourTableProbes()
{
    // LIMIT 0 reads no rows but fails when a table or a named column is missing.
    return {
        QStringLiteral("SELECT imp_ticket, imp_ticket_default, conf_desc, imp_desc, idioma, cant_por, c_caja "
                       "FROM config LIMIT 0"),
        QStringLiteral("SELECT Producto_ID, descripcion, precio, Rubro_ID, cant, codigo_alternativo, cant_promo, "
                       "precio_promo FROM Productos LIMIT 0"),
        QStringLiteral("SELECT venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo FROM ventas "
                       "LIMIT 0"),
        QStringLiteral("SELECT Pedido_ID, Producto_ID, cantidad, importe, precio_momento, desc_momento, precio_costo "
                       "FROM Pedido LIMIT 0"),
        QStringLiteral("SELECT vendedor_id, usuario, perfil, nomyape, activo FROM Usuarios LIMIT 0"),
    };
}

QString firstAdminPassword()
{
    // A fixed text; only its hash is written (deliverSchema).
    return QStringLiteral("zirav");
}

bool deliverSchema(QSqlQuery &q, const QStringList &statements)
{
    for (const QString &statement : statements) {
        if (!q.exec(statement))
            return false;
    }
    // Runs after the schema statements because it updates the row with vendedor_id 1, which they
    // must have created; a new hash is computed on each call.
    q.prepare(QStringLiteral("UPDATE Usuarios SET \"contraseña\" = ? WHERE vendedor_id = 1"));
    q.addBindValue(hashPassword(firstAdminPassword()));
    return q.exec();
}

}  // namespace qvn
