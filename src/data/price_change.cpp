#include "data/price_change.h"

#include <QSqlError>

#include "data/Funciones.h"
#include "data/errors.h"
#include "data/transaction.h"

namespace qvn {

bool categoryExists(int categoryId)
{
    return scalar(QStringLiteral("SELECT count(*) FROM Rubros WHERE rubro_id = ?"), {categoryId}).toLongLong() > 0;
}

QSqlQuery productosConRubro()
{
    QSqlQuery q(g_db());
    q.prepare(QStringLiteral("SELECT p.producto_id, p.descripcion AS Prod, p.precio, r.descripcion AS Rub "
                             "FROM Productos p INNER JOIN Rubros r ON p.rubro_id = r.rubro_id "
                             "ORDER BY p.producto_id"));
    q.exec();
    return q;
}

QString priceChangeErrorText(const QString &description)
{
    return QStringLiteral("Se Produjo el siguiente error:") + description
        + QStringLiteral(" Comunique este mensaje al Administrador");
}

}  // namespace qvn

bool CambioPrecios(int percent, bool raise, std::optional<int> categoryId)
{
    if (percent < 0 || percent > 99) {
        qvn::reportError(qvn::priceChangeErrorText(QStringLiteral("El porcentaje debe estar entre 0 y 99.")));
        return false;
    }
    qvn::Transaction tx;
    if (!tx.started()) {
        qvn::reportError(qvn::priceChangeErrorText(tx.errorText()));
        return false;
    }
    if (categoryId && !qvn::categoryExists(*categoryId)) {
        qvn::reportError(qvn::priceChangeErrorText(QStringLiteral("El rubro elegido ya no existe.")));
        return false;
    }
    // Divided by 100.0: prices keep their decimals.
    QString sql = raise ? QStringLiteral("UPDATE Productos SET precio = precio + (precio * ?) / 100.0")
                        : QStringLiteral("UPDATE Productos SET precio = precio - (precio * ?) / 100.0");
    QVariantList values{percent};
    if (categoryId) {
        sql += QStringLiteral(" WHERE rubro_id = ?");
        values << *categoryId;
    }
    if (!EjecutoSQL(sql, values))
        return false;
    if (!tx.commit()) {
        qvn::reportError(qvn::priceChangeErrorText(qvn::g_db().lastError().text()));
        return false;
    }
    return true;
}
