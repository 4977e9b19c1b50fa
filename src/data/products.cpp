#include "data/products.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <sqlite3.h>

#include "data/Funciones.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/engine.h"
#include "db/errors.h"
#include "search/name_fold.h"
#include "search/name_index.h"
#include "db/statement.h"
#include "platform/regional.h"

namespace qvn {

std::optional<qint64> productCodeOf(const QString &text, bool *valid)
{
    const QString t = text.trimmed();
    bool digits = !t.isEmpty();
    for (QChar c : t)
        digits = digits && c.isDigit() && c.unicode() < 128;
    if (digits) {
        if (valid)
            *valid = true;
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
        return std::nullopt;   // more digits than any code can have
    }
    const std::optional<double> number = parseNumber(t);
    if (valid)
        *valid = number.has_value();
    // Beyond 2^53 a double no longer names one whole number.
    if (!number || std::trunc(*number) != *number || std::fabs(*number) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(*number);
}

}  // namespace qvn

namespace {

// The code as a bound value: the number when the text is one, else Null,
// which matches no product (a server refuses text compared with a number).
QVariant codeValue(const QString &code)
{
    if (const auto v = qvn::productCodeOf(code))
        return *v;
    return QVariant(QMetaType::fromType<qint64>());
}

// Runs a one-row reader; nothing when the statement fails or finds no row.
std::optional<QSqlQuery> firstRow(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = qvn::Statement::run(sql, values);
    if (!q.isActive() || !q.next())
        return std::nullopt;
    return q;
}

// The product's stock (0 for a Null stock); nothing when there is no such
// product; the failure, with the database's reason, when the read failed.
qvn::Result<std::optional<double>> stockOf(const QString &code)
{
    using Stock = qvn::Result<std::optional<double>>;
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {codeValue(code)});
    if (!q.isActive())
        return Stock::failed(qvn::failureOf(q));
    if (!q.next()) {
        if (q.lastError().isValid())
            return Stock::failed(qvn::failureOf(q));
        return std::optional<double>();
    }
    const QVariant v = q.value(0);
    return std::optional(v.isNull() ? 0.0 : v.toDouble());
}

// The stock readers' shared body: a missing product or a failed read is
// told, the latter with the database's reason, and gives nothing.
qvn::Result<std::optional<double>> reportedStock(const QString &code, const QString &procedure)
{
    const qvn::Result<std::optional<double>> stock = stockOf(code);
    if (stock && *stock)
        return stock;
    return qvn::Result<std::optional<double>>::failed(
        stock ? qvn::functionErrorText(procedure) : qvn::functionErrorText(procedure, stock.failure));
}

// A stored date text shown as dd/MM/yyyy; other texts unchanged.
QString shownDate(const QVariant &stored)
{
    const QString text = stored.toString();
    const QDateTime moment = qvn::parseDbDateTime(text);
    if (moment.isValid())
        return qvn::dateText(moment.date());
    return text;
}

}  // namespace

namespace qvn::data {

namespace {

// The product a code names: its own code first, on the table's key, then
// another product's alternative code (the lowest such product when several
// share it). With `withDiscount` the category's discount comes in the same
// statement. The scanner calls this at every Enter: the statements are
// prepared once.
Result<FoundProduct> lookUpProduct(const QString &code, bool withDiscount)
{
    bool valid = false;
    const std::optional<qint64> number = qvn::productCodeOf(code, &valid);
    if (!valid)
        return Result<FoundProduct>::failed(QStringLiteral("Se produjo el siguiente error: ")
                                            + QStringLiteral("El codigo de producto \"%1\" no es un numero.").arg(code));
    if (!number)
        return FoundProduct{};
    static const QString columns = QStringLiteral(
        "SELECT Producto_ID, descripcion, precio, Rubro_ID, cant, codigo_alternativo");
    static const QString discount = QStringLiteral(
        ", (SELECT descuento FROM Rubros WHERE Rubros.rubro_id = Productos.Rubro_ID)");
    static const QString byCodeWhere = QStringLiteral(" FROM Productos WHERE Producto_ID = ?");
    static const QString byAlternativeWhere = QStringLiteral(
        " FROM Productos WHERE codigo_alternativo = ? ORDER BY Producto_ID LIMIT 1");
    static qvn::Statement byCode(columns + byCodeWhere);
    static qvn::Statement byAlternative(columns + byAlternativeWhere);
    static qvn::Statement byCodeWithDiscount(columns + discount + byCodeWhere);
    static qvn::Statement byAlternativeWithDiscount(columns + discount + byAlternativeWhere);
    const std::initializer_list<qvn::Statement *> plain{&byCode, &byAlternative};
    const std::initializer_list<qvn::Statement *> discounted{&byCodeWithDiscount, &byAlternativeWithDiscount};
    for (qvn::Statement *statement : withDiscount ? discounted : plain) {
        const qvn::Result<QSqlQuery *> ran = statement->runPrepared({*number});
        if (!ran)
            return Result<FoundProduct>::failed(QStringLiteral("Se produjo el siguiente error: ") + ran.failure);
        QSqlQuery *q = ran.value;
        if (!q->next()) {
            q->finish();
            continue;
        }
        FoundProduct product;
        product.found = true;
        product.code = q->value(0).toLongLong();
        product.description = q->value(1).toString();
        product.price = qvn::Money::fromAmount(q->value(2).toDouble());
        product.categoryId = q->value(3).toInt();
        product.stock = q->value(4).toDouble();
        product.alternativeCode = q->value(5).isNull() ? QString() : QString::number(q->value(5).toLongLong());
        product.discount = withDiscount ? q->value(6).toInt() : 0;   // no such category: none
        q->finish();
        return product;
    }
    return FoundProduct{};
}

}  // namespace

Done BuscoProducto(const QString &code, QString &description, qvn::Money &price, bool &found, int &categoryId,
                   double &stock, QString &alternativeCode, QString &productCode)
{
    const Result<FoundProduct> product = lookUpProduct(code, false);
    if (!product)
        return Done::failed(product.failure);
    found = product->found;
    if (!found)
        return {};
    productCode = QString::number(product->code);
    description = product->description;
    price = product->price;
    categoryId = product->categoryId;
    stock = product->stock;
    alternativeCode = product->alternativeCode;
    return {};
}

Result<FoundProduct> productWithDiscount(const QString &code)
{
    return lookUpProduct(code, true);
}

}  // namespace qvn::data

std::optional<QString> DescripcionProducto(const QString &code)
{
    const auto row = firstRow(QStringLiteral("SELECT descripcion FROM Productos WHERE Producto_ID = ?"),
                              {codeValue(code)});
    if (!row)
        return std::nullopt;
    return row->value(0).toString();
}

std::optional<QString> PrecioPromoProducto(const QString &code)
{
    const auto row = firstRow(QStringLiteral("SELECT precio_promo FROM Productos WHERE Producto_ID = ?"),
                              {codeValue(code)});
    if (!row)
        return std::nullopt;
    const QVariant v = row->value(0);
    return qvn::numberText(v.isNull() ? 0.0 : v.toDouble());
}

namespace qvn::data {

Result<bool> existeCodigo(const QString &code)
{
    QSqlQuery q = Statement::run(QStringLiteral("SELECT 1 FROM Productos WHERE Producto_ID = ?"), {codeValue(code)});
    if (!q.isActive())
        return Result<bool>::failed(functionErrorText(QStringLiteral("existeCodigo")));
    return q.next();
}

Done InsertoPrecioBD(const QString &code, const QString &description, qvn::Money price, const QString &categoryId,
                     double costPrice)
{
    auto refused = [](const QString &why) {
        return Done::failed(functionErrorText(QStringLiteral("InsertoPrecioBD"), why));
    };
    const std::optional<qint64> number = qvn::productCodeOf(code);
    if (!number)
        return refused(QStringLiteral("el codigo \"%1\" no es un numero entero de hasta 19 cifras.").arg(code));
    const std::optional<qint64> category = qvn::productCodeOf(categoryId);
    if (!category)
        return refused(QStringLiteral("el rubro \"%1\" no es un numero de rubro.").arg(categoryId));
    if (!std::isfinite(costPrice))
        return refused(QStringLiteral("el precio no es un numero valido."));
    // In a transaction of its own: a failure is told after the rollback,
    // and a damaged file is refused before anything is written.
    const Done stored = qvn::Statement(
        QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant, precio_promo) "
                       "VALUES (?, ?, ?, ?, 0, ?)"),
        {*number, description, price.toDouble(), *category, costPrice}).runExactly(1);
    if (!stored)
        return refused(stored.failure);
    return {};
}

Done Insertolotes(const QString &code, int /*lotNumber*/, qvn::Money lotPrice, const QString &expiryDate,
                  double quantity, const QString &purchaseDate, int supplierId, double /*unused*/, int *storedLot)
{
    const QString refusal = qvn::functionErrorText(QStringLiteral("Insertolotes"));
    const std::optional<qint64> number = qvn::productCodeOf(code);
    const std::optional<QDate> expiry = qvn::parseDate(expiryDate);
    const std::optional<QDate> purchase = qvn::parseDate(purchaseDate);
    // The stock counts units: a fraction of one is no quantity.
    const bool wholeQuantity = std::isfinite(quantity) && std::trunc(quantity) == quantity
        && std::fabs(quantity) <= 9007199254740992.0;
    if (!number || !expiry || !purchase || !wholeQuantity)
        return Done::failed(refusal);
    const qint64 units = static_cast<qint64>(quantity);

    bool missing = false;   // the product or the supplier is gone: no reason of the database
    qint64 lot = 0;
    const QString why = qvn::Transaction::run([&]() -> QString {
        if (supplierId != 0) {
            QSqlQuery supplier = qvn::Statement::run(QStringLiteral("SELECT 1 FROM Proveedores WHERE proveedor_id = ?"),
                                               {supplierId});
            if (!supplier.isActive())
                return qvn::failureOf(supplier);
            if (!supplier.next()) {
                missing = true;
                return refusal;
            }
        }
        // The stock is raised by the engine, so an intake never overwrites a
        // sale stored in between; a product that does not exist gets no lot.
        QSqlQuery raise = qvn::Statement::run(
            QStringLiteral("UPDATE Productos SET cant = coalesce(cant, 0) + ? WHERE Producto_ID = ?"),
            {units, *number});
        if (!raise.isActive())
            return qvn::failureOf(raise);
        if (raise.numRowsAffected() != 1) {
            missing = true;
            return refusal;
        }
        // Numbered under the write lock: no other till can take the same number.
        QSqlQuery next = qvn::Statement::run(QStringLiteral("SELECT coalesce(max(lote_id) + 1, 0) FROM producto"));
        if (!next.isActive() || !next.next())
            return qvn::failureOf(next);
        lot = next.value(0).toLongLong();
        next.finish();
        QSqlQuery counter = qvn::Statement::run(QStringLiteral("INSERT INTO producto (producto_id, lote_id) VALUES (?, ?)"),
                                          {*number, lot});
        if (!counter.isActive())
            return qvn::failureOf(counter);
        QSqlQuery stored = qvn::Statement::run(
            QStringLiteral("INSERT INTO Lote_Producto (lote_id, producto_id, precio_lote, cantidad_lote, "
                           "fecha_vencimiento, fecha_compra, Proveedor_id) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {lot, *number, lotPrice.toDouble(), units, qvn::dbDayStart(*expiry), qvn::dbDayStart(*purchase), supplierId});
        return stored.isActive() ? QString() : qvn::failureOf(stored);
    }).failure;
    if (!why.isEmpty())
        return Done::failed(missing ? refusal : functionErrorText(QStringLiteral("Insertolotes"), why));
    if (storedLot)
        *storedLot = int(lot);
    return {};
}

Result<std::optional<double>> DEVUELVE_CANTIDAD_PRODUCTOS(const QString &code)
{
    return reportedStock(code, QStringLiteral("DEVUELVE_CANTIDAD_PRODUCTOS"));
}

Result<std::optional<double>> STOCK(const QString &code)
{
    return reportedStock(code, QStringLiteral("STOCK"));
}

Result<int> maxLote()
{
    QSqlQuery q = Statement::run(QStringLiteral("SELECT max(lote_id) FROM producto"));
    if (!q.isActive() || !q.next())
        return Result<int>::failed(functionErrorText(QStringLiteral("maxLote")));
    if (q.value(0).isNull())
        return 0;
    return q.value(0).toInt() + 1;
}

Done lote_info(const QString &code, int &quantity, QString &purchaseDate, QString &expiryDate)
{
    QSqlQuery q = Statement::run(
        QStringLiteral("SELECT * FROM Lote_Producto_historico WHERE Lote_ID IN "
                       "(SELECT max(Lote_ID) FROM Lote_Producto_historico WHERE Producto_ID = ?) ORDER BY rowid"),
        {codeValue(code)});
    if (!q.isActive())
        return Done::failed(functionErrorText(QStringLiteral("lote_info")));
    if (!q.next()) {
        quantity = 0;
        expiryDate = QStringLiteral("00/00/0000");
        return {};
    }
    expiryDate = shownDate(q.value(4));
    quantity = q.value(5).toInt();
    purchaseDate = shownDate(q.value(6));
    return {};
}

}  // namespace qvn::data

qvn::Result<int> DescuentoRubro(int categoryId)
{
    // Read at every scan while the discount switch is on: prepared once.
    static qvn::Statement discount(QStringLiteral("SELECT descuento FROM Rubros WHERE rubro_id = ?"));
    const qvn::Result<QSqlQuery *> ran = discount.runPrepared({categoryId});
    if (!ran)
        return qvn::Result<int>::failed(ran.failure);
    QSqlQuery *q = ran.value;
    qvn::Result<int> percent;
    if (q->next())
        percent = q->value(0).toInt();
    else if (q->isActive() && !q->lastError().isValid())
        percent = 0;   // no such category
    else
        percent = qvn::Result<int>::failed(qvn::failureOf(*q));
    q->finish();
    return percent;
}

qvn::Result<QString> qvn::data::Rubro_Descrip(int categoryId)
{
    const auto row = firstRow(QStringLiteral("SELECT descripcion FROM Rubros WHERE rubro_id = ?"), {categoryId});
    if (!row)
        return Result<QString>::failed(functionErrorText(QStringLiteral("Rubro_Descrip")));
    return row->value(0).toString();
}

std::optional<int> Rubro_ID_Descrip(const QString &name)
{
    const auto row = firstRow(
        QStringLiteral("SELECT rubro_id FROM Rubros WHERE descripcion = ? ORDER BY rubro_id"), {name});
    if (!row)
        return std::nullopt;
    return row->value(0).toInt();
}

namespace {

// qvn_contains(haystack, needle): 1 when the needle occurs in the haystack,
// both folded as the search folds names (letter case and accents ignored,
// "ñ" kept apart from "n"); SQLite's own LIKE folds ASCII only. Most
// descriptions are plain ASCII: those are searched byte by byte, the others
// folded first.
// In the needle, "%" stands for any text and "_" for any one character, as
// in a LIKE pattern; every other character stands for itself.
struct FoldedNeedle {
    QString folded;        // the needle, folded
    QByteArray utf8;       // the same in UTF-8
    bool isAscii = false;
    bool wildcards = false;   // holds "%" or "_"
};

// True when `text` holds a part that matches `pattern` ("%": any text, "_":
// any one character). Both are folded.
bool wildcardContains(QStringView text, QStringView pattern)
{
    // The pattern is matched as "%pattern%" against the whole text: the
    // leading "%" is the first point to come back to when a match fails.
    const QChar any(u'%'), one(u'_');
    qsizetype t = 0, p = 0, starP = 0, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == any) {
            starP = ++p;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == one || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p == pattern.size()) {
            return true;   // the trailing "%" takes the rest
        } else {
            p = starP;
            t = ++starT;
        }
    }
    while (p < pattern.size() && pattern[p] == any)
        ++p;
    return p == pattern.size();
}

void dropNeedle(void *needle)
{
    delete static_cast<FoldedNeedle *>(needle);
}

// An ASCII haystack against a folded ASCII needle, upper case letters of the
// haystack read as lower case.
bool asciiContains(const unsigned char *hay, int hayLength, const QByteArray &needle)
{
    const int n = int(needle.size());
    if (n == 0)
        return true;
    const auto *pattern = reinterpret_cast<const unsigned char *>(needle.constData());
    const unsigned char first = pattern[0];
    const unsigned char firstUpper = (first >= 'a' && first <= 'z') ? first - 32 : first;
    for (int i = 0; i + n <= hayLength; ++i) {
        if (hay[i] != first && hay[i] != firstUpper)
            continue;
        int k = 1;
        for (; k < n; ++k) {
            unsigned char c = hay[i + k];
            if (c >= 'A' && c <= 'Z')
                c += 32;
            if (c != pattern[k])
                break;
        }
        if (k == n)
            return true;
    }
    return false;
}

void containsFolded(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    auto *needle = static_cast<FoldedNeedle *>(sqlite3_get_auxdata(context, 1));
    if (!needle) {
        needle = new FoldedNeedle;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        needle->folded = qvn::foldName(QString::fromUtf8(text, sqlite3_value_bytes(argv[1])));
        needle->utf8 = needle->folded.toUtf8();
        needle->isAscii = true;
        for (char c : std::as_const(needle->utf8))
            needle->isAscii = needle->isAscii && static_cast<unsigned char>(c) < 0x80;
        needle->wildcards = needle->folded.contains(QLatin1Char('%')) || needle->folded.contains(QLatin1Char('_'));
        sqlite3_set_auxdata(context, 1, needle, dropNeedle);
        needle = static_cast<FoldedNeedle *>(sqlite3_get_auxdata(context, 1));
        if (!needle) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const auto *hay = sqlite3_value_text(argv[0]);
    const int hayLength = sqlite3_value_bytes(argv[0]);
    bool hayAscii = true;
    for (int i = 0; i < hayLength && hayAscii; ++i)
        hayAscii = hay[i] < 0x80;
    if (hayAscii && !needle->wildcards) {
        sqlite3_result_int(context, needle->isAscii && asciiContains(hay, hayLength, needle->utf8) ? 1 : 0);
        return;
    }
    const QByteArray folded = qvn::foldNameUtf8(reinterpret_cast<const char *>(hay), hayLength);
    bool found;
    if (needle->wildcards)
        found = wildcardContains(QString::fromUtf8(folded), needle->folded);
    else
        found = folded.contains(needle->utf8);
    sqlite3_result_int(context, found ? 1 : 0);
}

// Makes qvn_contains known to the open connection (once per connection).
bool ensureContainsFunction()
{
    QSqlDatabase db = qvn::g_db();
    if (!db.isOpen())
        return false;
    {
        QSqlQuery probe(db);
        if (probe.prepare(QStringLiteral("SELECT qvn_contains('', '')")))
            return true;
    }
    return qvn::registerContains(qvn::sqliteHandle(db));
}

}  // namespace

namespace qvn {

bool registerContains(sqlite3 *connection)
{
    return connection
        && sqlite3_create_function_v2(connection, "qvn_contains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      containsFolded, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

Result<Statement> productsByNameSql(const QString &text, NameSearch how)
{
    auto fail = [](const QString &why) { return Result<Statement>::failed(why); };
    static const QString columns = QStringLiteral(
        "SELECT Producto_ID, descripcion, precio, Rubro_ID, cant, codigo_alternativo, cant_promo, precio_promo "
        "FROM Productos ");
    if (const Done ready = readyForStatements(); !ready)
        return fail(ready.failure);
    // Every form comes by code, which tells the rows apart: a list reads on
    // by code.
    if (text.isNull())
        return Statement(columns + QStringLiteral("ORDER BY Producto_ID")).orderedBy({{0}});
    if (text.isEmpty())
        return Statement(columns + QStringLiteral("WHERE descripcion IS NOT NULL ORDER BY Producto_ID"))
            .orderedBy({{0}});
    const bool server = !engine().searchesNamesItself();
    if (!server && !ensureContainsFunction())
        return fail(QStringLiteral("No se pudo preparar la busqueda por nombre."));
    // 3 letters or more: the name index narrows the rows to compare, read
    // in code order; fewer letters compare every row. The file's index has
    // a statement of its own; the server's narrows the plain one.
    const QString match = how == NameSearch::Indexed ? nameIndexQuery(text) : QString();
    if (!match.isEmpty() && !server) {
        if (const std::optional<QString> indexed = nameIndexSearchSql())
            return Statement(*indexed, {match, text, text, text}).orderedBy({{0}});
    }
    const QString holds = dialect::nameHolds(QStringLiteral("descripcion"), !match.isEmpty());
    return Statement(columns + QStringLiteral("WHERE ") + holds + QStringLiteral(" ORDER BY Producto_ID"), {text})
        .orderedBy({{0}});
}

QSqlQuery productsByName(const QString &text, NameSearch how)
{
    QSqlQuery q(g_db());
    const Result<Statement> search = productsByNameSql(text, how);
    if (!search)
        return q;
    q.prepare(search->sql);
    for (const QVariant &value : search->values)
        q.addBindValue(value);
    q.exec();
    return q;
}

}  // namespace qvn
