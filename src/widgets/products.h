#pragma once
// The product look-ups and writes as the windows call them: each runs the
// data procedure of the same name (data/products.h), shows its failure in
// the error dialog (after the rollback), then hands back what it has (its
// "nothing" value after a failure, the outputs as they were passed).
#include "data/products.h"

// False after the look-up's failure was shown (every output as passed): the
// window stops there.
bool BuscoProducto(const QString &code, QString &description, qvn::Money &price, bool &found, int &categoryId,
                   double &stock, QString &alternativeCode, QString &productCode);
// Whether a product has that code; nothing after the failure was shown.
std::optional<bool> existeCodigo(const QString &code);
bool InsertoPrecioBD(const QString &code, const QString &description, qvn::Money price, const QString &categoryId,
                     double costPrice);
bool Insertolotes(const QString &code, int lotNumber, qvn::Money lotPrice, const QString &expiryDate, double quantity,
                  const QString &purchaseDate, int supplierId, double unused = 0.0, int *storedLot = nullptr);
std::optional<double> DEVUELVE_CANTIDAD_PRODUCTOS(const QString &code);
std::optional<double> STOCK(const QString &code);
// The next lot number; nothing after the failure was shown.
std::optional<int> maxLote();
void lote_info(const QString &code, int &quantity, QString &purchaseDate, QString &expiryDate);
QString Rubro_Descrip(int categoryId);
