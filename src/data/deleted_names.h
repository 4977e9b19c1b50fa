#pragma once
// What past sales, cancellations and intakes show for a product or a
// category deleted since: the lines stay, with their code, and read
// "Producto eliminado" for the product and "Sin Rubro" for the category, so
// that a period's totals are the same before and after a deletion.
// Spanish for language 1, English for any other.
#include <QString>

namespace qvn {

QString deletedProductName(qint16 lang = 1);
QString noCategoryName(qint16 lang = 1);

// SQL expressions: the column's value, or the name above when the row it
// comes from (through a LEFT JOIN) no longer exists.
QString productDescriptionSql(const QString &column, qint16 lang = 1);
QString categoryNameSql(const QString &column, qint16 lang = 1);

}  // namespace qvn
