/*
 * Gives the windows the product look-ups and writes. Each function runs the data function of the
 * same name with the same arguments and passes its result through qvn::shown or
 * qvn::shownOrNothing, which report a failure through reportError before handing back a value.
 * Only existeCodigo and maxLote turn a failure into an empty optional, so their callers can tell a
 * failed read from a real answer. The others hand back whatever value the data function left.
 */
#include "widgets/products.h"

#include "widgets/shown.h"

using qvn::shown;
namespace data = qvn::data;

bool BuscoProducto(const QString &code, QString &description, qvn::Money &price, bool &found, int &categoryId,
                   double &stock, QString &alternativeCode, QString &productCode)
{
    return shown(data::BuscoProducto(code, description, price, found, categoryId, stock, alternativeCode, productCode));
}

std::optional<bool> existeCodigo(const QString &code)
{
    return qvn::shownOrNothing(data::existeCodigo(code));
}

bool InsertoPrecioBD(const QString &code, const QString &description, qvn::Money price, const QString &categoryId,
                     double costPrice)
{
    return shown(data::InsertoPrecioBD(code, description, price, categoryId, costPrice));
}

bool Insertolotes(const QString &code, int lotNumber, qvn::Money lotPrice, const QString &expiryDate, double quantity,
                  const QString &purchaseDate, int supplierId, double unused, int *storedLot)
{
    return shown(
        data::Insertolotes(code, lotNumber, lotPrice, expiryDate, quantity, purchaseDate, supplierId, unused, storedLot));
}

std::optional<double> DEVUELVE_CANTIDAD_PRODUCTOS(const QString &code)
{
    return shown(data::DEVUELVE_CANTIDAD_PRODUCTOS(code));
}

std::optional<double> STOCK(const QString &code)
{
    return shown(data::STOCK(code));
}

std::optional<int> maxLote()
{
    return qvn::shownOrNothing(data::maxLote());
}

void lote_info(const QString &code, int &quantity, QString &purchaseDate, QString &expiryDate)
{
    // The reported outcome is dropped: after a failure the outputs hold whatever the data function
    // left in them.
    shown(data::lote_info(code, quantity, purchaseDate, expiryDate));
}

QString Rubro_Descrip(int categoryId)
{
    return shown(data::Rubro_Descrip(categoryId));
}
