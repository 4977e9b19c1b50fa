// The sale window's lines: what Enter on the code box does, the line
// arithmetic, the totals and their rounding up to 5 cents.
#include <QLineEdit>
#include <utility>

#include "data/errors.h"
#include "data/products.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "sale/dravel.h"
#include "sale/dravel_rules.h"
#include "widgets/error_box.h"

using namespace dravel_rules;

namespace {

// A total box is written only when its text changes: an unchanged box is
// neither laid out nor painted again.
void showText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

}  // namespace

void dravel::proceso_letra(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    if (boletaRecuperada) {
        // A recalled ticket is not a sale: Enter alone stores nothing, and
        // the first code scanned begins a new, empty sale.
        if (tcodigo->text().isEmpty())
            return;
        if (!isOn(bbuscar)) {
            const QString code = tcodigo->text();
            reinicio_cuenta2();
            tcodigo->setText(code);
        }
    }
    if (tpagar->text() != QLatin1String("0") && tproducto->text().isEmpty() && tcodigo->text().isEmpty()) {
        ProcesoVenta2();
        cerrarCuenta2();
        return;
    }
    if (isOn(bbuscar)) {
        try {
            MuestroProducto();
        } catch (const SaleError &) {
            // Only the quantity can fail here: say so, and show nothing.
            quantityMessage();
            for (QLineEdit *box : {tpreciou, tpreciot, tproducto, tstock})
                box->clear();
        }
        bbuscar->setCheckState(Qt::Unchecked);
        tcodigo->clear();
    } else if (isOn(beliminar)) {
        Eliminado2();
        beliminar->setCheckState(Qt::Unchecked);
        for (QLineEdit *box : {tcodigo, tpreciou, tpreciot, tproducto, tstock})
            box->clear();
    } else {
        Agregado2();
        m_productPending = false;
        for (QLineEdit *box : {tcodigo, tpreciou, tpreciot, tproducto, tstock})
            box->clear();
    }
    act_cantidad();
}

bool dravel::MuestroProducto(bool show)
{
    const bool es = spanish();
    m_productPending = false;
    if (tcodigo->text().isEmpty()) {
        qvn::msgBox(es ? QStringLiteral("FALTA Codigo de Producto") : QStringLiteral("Error, Missing the Product Code."),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    es ? QStringLiteral("Ingrese Codigo") : QStringLiteral("A T E N T I O N"));
        return false;
    }
    QString description, alternative, productCode;
    double price = 0.0, stock = 0.0;
    int category = 0;
    bool found = false;
    BuscoProducto(tcodigo->text(), description, price, found, category, stock, alternative, productCode);
    if (!found) {
        qvn::msgBox(es ? QStringLiteral("Error, Introduzca un Codigo de Producto valido")
                       : QStringLiteral("Error, The Product Code is invalid. Try Again"),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    es ? QStringLiteral("A T E N C I O N") : QStringLiteral("A T E N T I O N"));
        return false;
    }
    const qint16 quantity = quantityIn(tcant->text());
    // A discount that cannot be read is no discount of 0: the scan stops
    // and says why, and no line is added.
    QString why;
    const std::optional<int> percent = isOn(descuento) ? DescuentoRubro(category, &why) : std::optional<int>(0);
    if (!percent) {
        error_box::mostrar(qvn::ventasErrorText(QStringLiteral("MuestroProducto"), why));
        return false;
    }
    prod_descuento = *percent;
    m_product = {productCode, description, qvn::numberText(price),
                 qvn::numberText((price - price * prod_descuento / 100) * quantity), qvn::numberText(stock)};
    m_productPending = true;
    if (show)
        showPendingProduct();
    return true;
}

void dravel::showPendingProduct()
{
    if (!std::exchange(m_productPending, false))
        return;
    tcodigo->setText(m_product.code);
    tproducto->setText(m_product.description);
    tpreciou->setText(m_product.unitPrice);
    tpreciot->setText(m_product.total);
    tstock->setText(m_product.stock);
}

void dravel::Agregado2()
{
    try {
        // The boxes are cleared as soon as the line is in: the product is
        // shown only if a message is to cover the window.
        if (!MuestroProducto(false))
            return;
        SaleLines &l = *m_lines;
        const int row = l.findCode(m_product.code, total_filas);
        if (row < 0) {
            generostring2();
        } else {
            const double added = numberIn(tcant->text());
            const auto q = qvn::toInt16(added + l.number(row, 2));
            if (!q)
                throw SaleError(QStringLiteral("La cantidad de la linea esta fuera de rango (-32768 a 32767)"));
            // A line of no units could not be stored: taking a line away is the delete mode's work.
            if (*q == 0)
                throw SaleError(QStringLiteral("La linea quedaria con cantidad 0"));
            const double gross = l.number(row, 3) * *q;
            const double discount = numberIn(m_product.unitPrice) * added * prod_descuento / 100
                + l.number(row, 4);
            l.setText(row, 2, qvn::numberText(*q));
            l.setText(row, 5, qvn::numberText(gross - discount));
            l.setText(row, 4, qvn::numberText(discount));
        }
        generoTotalAbonar2();
        if (total_filas >= 2)
            Grilla->scrollTo(Grilla->model()->index(total_filas - 2, 0), QAbstractItemView::PositionAtTop);
    } catch (const SaleError &e) {
        showPendingProduct();
        error_box::mostrar(qvn::ventasErrorText(QStringLiteral("Agregado2"), e.description()));
    }
}

void dravel::generostring2()
{
    try {
        const int r = total_filas;
        SaleLines &l = *m_lines;
        l.setText(r, 0, m_product.code);
        l.setText(r, 2, tcant->text());
        l.setText(r, 3, m_product.unitPrice);
        l.setText(r, 5, m_product.total);
        l.setText(r, 4, qvn::numberText(numberIn(m_product.unitPrice) * numberIn(tcant->text()) * prod_descuento / 100));
        l.setText(r, 1, m_product.description);
        l.addRow();
        total_filas = r + 1;
    } catch (const SaleError &e) {
        showPendingProduct();
        error_box::mostrar(qvn::ventasErrorText(QStringLiteral("GeneroString2"), e.description()));
    }
}

void dravel::generoTotalAbonar2()
{
    try {
        // Summed from the lines' numbers (read once from each cell's text),
        // in line order; the units as the box shows them after each line.
        const SaleLines &l = *m_lines;
        double gross = 0.0;
        double discount = 0.0;
        double units = 0.0;
        try {
            for (int i = 1; i < total_filas; ++i) {
                const double quantity = l.number(i, 2);
                gross += quantity * l.number(i, 3);
                discount += l.number(i, 4);
                units = qvn::asShown(units + quantity);
            }
        } catch (const SaleError &) {
            showText(ttuni, qvn::numberText(units));
            throw;
        }
        showText(ttuni, qvn::numberText(units));
        showText(t_descuento, qvn::numberText(qvn::roundHalfEven(discount, 2)));
        showText(ttotal3, qvn::numberText(redondeo(qvn::numberText(qvn::roundHalfEven(gross, 2)))));
        m_aPagar = redondeo(qvn::numberText(qvn::roundHalfEven(gross - discount, 2)));
        showText(tpagar, qvn::numberText(m_aPagar));
    } catch (const SaleError &e) {
        showPendingProduct();
        error_box::mostrar(qvn::ventasErrorText(QStringLiteral("GeneroTotalAbonar2"), e.description()));
    }
}

// The amount is the general text of a number with at most two decimals. A
// second decimal of 0 or 5 stays, 1 to 4 goes up to 5, 6 to 9 up to the
// next tenth; one decimal or none stays as it is.
double dravel::redondeo(const QString &amount)
{
    const double value = numberIn(amount);
    if (value < 0)
        return -redondeo(qvn::numberText(-value));
    if (amount.contains(QLatin1Char('E')))
        return value;
    double whole = std::floor(value);
    int a = 0;
    int b = 0;
    if (value != whole) {
        const QChar ca = amount.at(amount.size() - 2);
        if (ca == QLatin1Char(','))
            return value;
        a = ca.digitValue();
        b = amount.at(amount.size() - 1).digitValue();
    }
    if (b >= 1 && b <= 4) {
        b = 5;
    } else if (b >= 6 && b <= 9) {
        b = 0;
        a += 1;
    }
    if (a == 10) {
        a = 0;
        whole += 1;
    }
    return numberIn(QString::number(whole, 'f', 0) + QLatin1Char(',') + QString::number(a) + QString::number(b));
}

double dravel::redondeoABAJO(const QString &amount)
{
    const double value = numberIn(amount);
    if (value < 0)
        return -redondeoABAJO(qvn::numberText(-value));
    const double whole = std::floor(value);
    if (value == whole || amount.contains(QLatin1Char('E')))
        return value;
    const QChar ca = amount.at(amount.size() - 2);
    if (ca == QLatin1Char(','))
        return value;
    const int a = ca.digitValue();
    int b = amount.at(amount.size() - 1).digitValue();
    b = b >= 5 ? 5 : 0;
    return numberIn(QString::number(whole, 'f', 0) + QLatin1Char('.') + QString::number(a) + QString::number(b));
}

void dravel::reinicio_cuenta2()
{
    for (QLineEdit *box : {tcodigo, tpreciou, tpreciot, tproducto})
        box->clear();
    ttuni->setText(QStringLiteral("0"));
    m_lines->clear();
    TitulosGrilla();
    total_filas = 1;
    tpagar->setText(QStringLiteral("0"));
    m_aPagar = 0;
    ttotal3->setText(QStringLiteral("0"));
    t_descuento->setText(QStringLiteral("0"));
    boletaRecuperada = false;
}

