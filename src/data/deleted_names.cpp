#include "data/deleted_names.h"

#include "db/dialect.h"

namespace qvn {

namespace {

QString orName(const QString &column, QString name)
{
    name.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Sorted and grouped as the file does: the name as it is written.
    return dialect::plainText(QStringLiteral("COALESCE(%1, '%2')").arg(column, name));
}

}  // namespace

QString deletedProductName(qint16 lang)
{
    return lang == 1 ? QStringLiteral("Producto eliminado") : QStringLiteral("Deleted product");
}

QString noCategoryName(qint16 lang)
{
    return lang == 1 ? QStringLiteral("Sin Rubro") : QStringLiteral("No Category");
}

QString productDescriptionSql(const QString &column, qint16 lang)
{
    return orName(column, deletedProductName(lang));
}

QString categoryNameSql(const QString &column, qint16 lang)
{
    return orName(column, noCategoryName(lang));
}

}  // namespace qvn
