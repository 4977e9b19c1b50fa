/*
 * Builds the price window's statement of products joined with their category, and carries out the
 * mass price change. CambioPrecios checks the percentage range. It then builds one UPDATE with the
 * percentage bound as a parameter, adding a WHERE on rubro_id when a category is given. Inside
 * Transaction::run it checks that the category still exists and runs the UPDATE, reporting either
 * its own message or the transaction's reason.
 */
#include "data/price_change.h"

#include "data/Funciones.h"
#include "data/merchandise.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace qvn {

Statement productosConRubro()
{
    return Statement(QStringLiteral("SELECT p.producto_id, p.descripcion AS Prod, p.precio, r.descripcion AS Rub "
                                    "FROM Productos p INNER JOIN Rubros r ON p.rubro_id = r.rubro_id "
                                    "ORDER BY p.producto_id"))
        .orderedBy({{0}});
}

QString priceChangeErrorText(const QString &description)
{
    return QStringLiteral("Se Produjo el siguiente error:") + description
        + QStringLiteral(" Comunique este mensaje al Administrador");
}

namespace data {

Done CambioPrecios(int percent, bool raise, std::optional<int> categoryId)
{
    // 100 % down would leave every price at 0: the window cannot type it,
    // and no other caller may ask for it.
    if (percent < 0 || percent > 99)
        return Done::failed(priceChangeErrorText(QStringLiteral("El porcentaje debe estar entre 0 y 99.")));
    // Divided by 100.0: prices keep their decimals.
    QString sql = raise ? QStringLiteral("UPDATE Productos SET precio = precio + (precio * ?) / 100.0")
                        : QStringLiteral("UPDATE Productos SET precio = precio - (precio * ?) / 100.0");
    // Worked example: percent 10 raising a price of 50 gives 50 + (50 * 10) / 100.0 = 55.
    QVariantList values{percent};
    if (categoryId) {
        sql += QStringLiteral(" WHERE rubro_id = ?");
        values << *categoryId;
    }
    QString message;
    // message holds the text the lambda returns on failure. An empty message beside a non-empty
    // why therefore means the transaction itself failed.
    const QString why = Transaction::run([&]() -> QString {
        if (categoryId) {
            // A category removed since the window listed it is reported, instead of an update that
            // changes no rows.
            const Result<bool> exists = categoryExists(*categoryId);
            if (!exists)
                return message = exists.failure;
            if (!*exists)
                return message = priceChangeErrorText(QStringLiteral("El rubro elegido ya no existe."));
        }
        QSqlQuery q = Statement::run(sql, values);
        if (!q.isActive())
            return message = sqlErrorText(failureOf(q));
        return QString();
    }).failure;
    if (why.isEmpty())
        return {};
    // A transaction that could not start or commit: its own reason.
    return Done::failed(message.isEmpty() ? priceChangeErrorText(why) : message);
}

}  // namespace data

}  // namespace qvn
