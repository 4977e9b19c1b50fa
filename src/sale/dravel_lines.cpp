// The sale window's lines: what Enter on the code box does, the line
// arithmetic (in cents: a line charges its list price less the category
// discount, rounded to the cent), the totals and their rounding up to 5 cents.
#include <QLineEdit>
#include <QTableView>
#include <optional>
#include <utility>

#include "db/errors.h"
#include "db/server/server_database.h"
#include "widgets/products.h"
#include "widgets/venta.h"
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
    if (ventaParaGuardar()) {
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
    // The usual scan reads the product and its category's discount in one
    // statement (one round trip to a server). When that fails, the two are
    // read apart, so the clerk reads which of them failed, and why.
    qvn::data::FoundProduct product;
    std::optional<int> percent;
    if (const qvn::Result<qvn::data::FoundProduct> both = qvn::data::productWithDiscount(tcodigo->text())) {
        product = *both;
        percent = isOn(descuento) ? product.discount : 0;
    } else if (qvn::serverConnectionLost()) {
        // The server cannot be reached (the look-up opened the connection
        // again and could not): one notice, and the lines stay.
        error_box::mostrar(qvn::lostServerDuringSaleText());
        return false;
    } else {
        QString productCode;
        if (!BuscoProducto(tcodigo->text(), product.description, product.price, product.found, product.categoryId,
                           product.stock, product.alternativeCode, productCode))
            return false;   // its failure is shown: no second message
        product.code = productCode.toLongLong();
    }
    if (!product.found) {
        qvn::msgBox(es ? QStringLiteral("Error, Introduzca un Codigo de Producto valido")
                       : QStringLiteral("Error, The Product Code is invalid. Try Again"),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    es ? QStringLiteral("A T E N C I O N") : QStringLiteral("A T E N T I O N"));
        return false;
    }
    const qint16 quantity = quantityIn(tcant->text());
    if (!percent) {
        // A discount that cannot be read is no discount of 0: the scan stops
        // and says why, and no line is added.
        const qvn::Result<int> read = isOn(descuento) ? DescuentoRubro(product.categoryId) : qvn::Result<int>(0);
        if (!read) {
            error_box::mostrar(qvn::ventasErrorText(QStringLiteral("MuestroProducto"), read.failure));
            return false;
        }
        percent = *read;
    }
    prod_descuento = *percent;
    const qvn::Money listPrice = product.price;
    const qvn::Money charged = qvn::chargedPrice(listPrice, prod_descuento);
    m_product = {product.code, product.description, listPrice, charged, charged * quantity, product.stock};
    m_productPending = true;
    if (show)
        showPendingProduct();
    return true;
}

void dravel::showPendingProduct()
{
    if (!std::exchange(m_productPending, false))
        return;
    tcodigo->setText(QString::number(m_product.code));
    tproducto->setText(m_product.description);
    tproducto->setCursorPosition(0);   // a long name shows its beginning
    tpreciou->setText(m_product.listPrice.text());
    tpreciot->setText(m_product.total.text());
    tstock->setText(qvn::numberText(m_product.stock));
}

void dravel::Agregado2()
{
    try {
        // The boxes are cleared as soon as the line is in: the product is
        // shown only if a message is to cover the window.
        if (!MuestroProducto(false))
            return;
        // A line charges one unit price: the same product at another price
        // (the discount switched since) makes a line of its own.
        SaleLines &l = *m_lines;
        const int row = l.find(m_product.code, m_product.charged);
        if (row < 0) {
            generostring2();
            if (l.count() > 0)
                Grilla->scrollTo(l.index(l.count() - 1, 0));
        } else {
            const qvn::SaleLineValues &line = l.line(row);
            const auto q = qvn::toInt16(double(quantityIn(tcant->text())) + double(line.quantity));
            if (!q)
                throw SaleError(QStringLiteral("La cantidad de la linea esta fuera de rango (-32768 a 32767)"));
            // A line of no units could not be stored: taking a line away is the delete mode's work.
            if (*q == 0)
                throw SaleError(QStringLiteral("La linea quedaria con cantidad 0"));
            l.change(row, *q);
            Grilla->scrollTo(l.index(row, 0));
        }
        generoTotalAbonar2();
    } catch (const SaleError &e) {
        showPendingProduct();
        error_box::mostrar(qvn::ventasErrorText(QStringLiteral("Agregado2"), e.description()));
    }
}

void dravel::generostring2()
{
    try {
        const qint16 quantity = quantityIn(tcant->text());
        m_lines->append(qvn::SaleLineValues{m_product.code, m_product.description, quantity, m_product.listPrice,
                                            m_product.charged});
    } catch (const SaleError &e) {
        showPendingProduct();
        error_box::mostrar(qvn::ventasErrorText(QStringLiteral("GeneroString2"), e.description()));
    }
}

bool dravel::ventaParaGuardar() const
{
    // Lines with something to pay, and no product waiting in the boxes.
    return m_lines->count() > 0 && !m_lines->totals().toPay.isZero() && tproducto->text().isEmpty()
        && tcodigo->text().isEmpty();
}

void dravel::generoTotalAbonar2()
{
    // Summed from the lines' numbers; written only to be shown.
    const Totals t = m_lines->totals();
    showText(ttuni, QString::number(t.units));
    showText(t_descuento, t.discount.text());
    showText(ttotal3, t.withoutDiscount.text());
    showText(tpagar, t.toPay.text());
}

void dravel::reinicio_cuenta2()
{
    for (QLineEdit *box : {tcodigo, tpreciou, tpreciot, tproducto})
        box->clear();
    ttuni->setText(QStringLiteral("0"));
    m_lines->clear();
    TitulosGrilla();
    tpagar->setText(QStringLiteral("0"));
    ttotal3->setText(QStringLiteral("0"));
    t_descuento->setText(QStringLiteral("0"));
    boletaRecuperada = false;
}

