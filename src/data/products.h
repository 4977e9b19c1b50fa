#pragma once
// Products, categories, stock and purchase lots: the shared look-ups and
// updates of the sale window, the product window and the stock intake.
//
// Product codes arrive as the text the user typed or scanned; a code that is
// not a whole number is reported like a statement the database refused.
// The look-ups and writes whose failure the user reads return it (qvn::data,
// a Result or a Done, with the value's "nothing" on failure); the windows
// call them through widgets/products.h, which shows it.
#include <QString>
#include <optional>

#include "db/errors.h"
#include "data/money.h"
#include "db/statement.h"

// The product's description, or nothing when there is no such product.
std::optional<QString> DescripcionProducto(const QString &code);

// The product's cost price (precio_promo) as text; "0" when it has none,
// nothing when there is no such product.
std::optional<QString> PrecioPromoProducto(const QString &code);

// The category's discount percentage; 0 when the category no longer exists
// or has none. The failure, with the database's reason, when the read
// failed: never a discount of 0 that is none. Nothing is shown.
qvn::Result<int> DescuentoRubro(int categoryId);

// The number of the category with that name (case ignored), or nothing.
// Nothing in the program calls it (the windows choose categories by number); kept as a documented name.
std::optional<int> Rubro_ID_Descrip(const QString &name);

namespace qvn::data {

// Looks a product up by its own code (Producto_ID) or its alternative code.
// When found, fills every output and sets `found`; when nothing matches,
// sets `found` to false and changes nothing else. A code that cannot be read
// as a number fails with "Se produjo el siguiente error: ..." and leaves every
// output, `found` included, as the caller passed it.
// `productCode` receives the product's own code, also when it was found by
// its alternative code.
Done BuscoProducto(const QString &code, QString &description, qvn::Money &price, bool &found, int &categoryId,
                   double &stock, QString &alternativeCode, QString &productCode);

// A product as found by its code (own or alternative, as BuscoProducto
// finds it); `found` false when no product has that code.
struct FoundProduct {
    bool found = false;
    qint64 code = 0;   // its own code, also when found by the alternative one
    QString description;
    qvn::Money price;   // its list price, to the cent
    int categoryId = 0;
    double stock = 0.0;
    QString alternativeCode;
    int discount = 0;   // its category's discount percentage, when asked for
};

// The product a scan sells, with its category's discount read in the same
// statement: the sale window's usual path is one round trip to a server.
// Fails, with the reason, as BuscoProducto does, and also when the category
// cannot be read; the caller reads the two apart to tell which failed.
Result<FoundProduct> productWithDiscount(const QString &code);

// True when a product with that Producto_ID exists.
Result<bool> existeCodigo(const QString &code);

// Inserts a new product with no stock; the failure, with the reason (the
// database's, or the code, category or price that is no number), when it
// could not be stored.
// The cost price is a unit cost and keeps its decimals (a line's cost is
// rounded to the cent once it is multiplied by the quantity).
Done InsertoPrecioBD(const QString &code, const QString &description, qvn::Money price, const QString &categoryId,
                     double costPrice);

// Records one stock intake: one more lot-counter row, the lot, and the
// product's stock raised by the quantity, all in one transaction. Dates are
// "dd/MM/yyyy" texts ("01/01/2100": no expiry). The failure when nothing
// was stored: the product or the supplier (0: none) does not exist, the
// quantity is not a whole number, a figure is not finite, or a statement
// failed.
// The lot is numbered inside the transaction, after the write lock is taken
// (as maxLote would number it then), and its counter row carries that number,
// so two tills never store the same lot. `lotNumber` is the number the window
// proposed; `storedLot` receives the one stored, which differs only when
// another till took the proposed one meanwhile.
Done Insertolotes(const QString &code, int lotNumber, qvn::Money lotPrice, const QString &expiryDate, double quantity,
                  const QString &purchaseDate, int supplierId, double unused = 0.0, int *storedLot = nullptr);

// The product's stock (0 for a Null stock). When there is no such product,
// or the read failed, the failure (a failed read's with the database's
// reason) and nothing: never a stock of 0 that is none.
Result<std::optional<double>> DEVUELVE_CANTIDAD_PRODUCTOS(const QString &code);
Result<std::optional<double>> STOCK(const QString &code);

// The next lot number: the largest lot counter + 1, 0 when there is none.
Result<int> maxLote();

// The product's last lot in the lot history. Without one: quantity 0 and
// expiry "00/00/0000", the purchase date left as passed.
Done lote_info(const QString &code, int &quantity, QString &purchaseDate, QString &expiryDate);

// The category's name (the failure, and "", when there is no such category).
Result<QString> Rubro_Descrip(int categoryId);

}  // namespace qvn::data

namespace qvn {

// Reads a typed product code as a whole number: digits (a scanner's code, up
// to 19 of them), or any number the shop's numeric test accepts that is a
// whole number. `valid` is false for text that is no number at all; a number
// that cannot be any product's code (a fraction, 20 digits) gives nothing
// with `valid` true.
std::optional<qint64> productCodeOf(const QString &text, bool *valid = nullptr);

}  // namespace qvn

class QSqlQuery;
struct sqlite3;

namespace qvn {

// The products whose description holds `text` anywhere, in any letter case
// and with or without accents (ñ and Ñ, á, Á and a alike; ñ is not n). "%" stands for any text and "_" for any one
// character; every other typed character stands for itself. An
// empty text gives every product that has a description; no text at all
// (a null string) gives every product. Columns in table order, rows by code.
// The query is executed, scrollable, ready for a grid; inactive on failure.
// With 3 letters or more between wildcards the name index narrows the
// search; NameSearch::EveryRow compares every row (the same rows result).
enum class NameSearch { Indexed, EveryRow };
QSqlQuery productsByName(const QString &text, NameSearch how = NameSearch::Indexed);
// The same search as a statement, its order (by code) declared, for a grid
// that reads it a block at a time and holds nothing open; rows the name
// index has not taken in yet are read directly (the index catches up in the
// background).
// The failure when the search cannot be made (no database).
Result<Statement> productsByNameSql(const QString &text, NameSearch how = NameSearch::Indexed);

// Makes the search's text comparison (qvn_contains) known to a connection
// to the file (one of the program's own read connections).
bool registerContains(sqlite3 *connection);

}  // namespace qvn
