/*
 * Wraps the sale look-ups and the storing of a sale for the windows: each call runs its data-layer
 * counterpart, reports any failure through reportError and hands the value on. For storeSale, a
 * lost server connection is reported as a composed notice in the interface language instead of the
 * raw failure. The Result is returned unchanged, so the window still sees the failure and keeps
 * the sale on screen.
 */
#include "widgets/venta.h"

#include "db/server/server_database.h"
#include "widgets/shown.h"

double MAX_venta()
{
    return qvn::shown(qvn::data::MAX_venta());
}

double VentaDePedido(double pedido)
{
    return qvn::shown(qvn::data::VentaDePedido(pedido));
}

void Ventas(qint16 ticket, qint16 &pedido, qint16 &vendedor, QString &fecha)
{
    qvn::shown(qvn::data::Ventas(ticket, pedido, vendedor, fecha));
}

namespace qvn {

namespace {

// The sale window's notice of a lost server: what the data code says
// (which server, and why), then what became of the sale.
QString connectionLostText(const StoredSale &sale)
{
    // The data code's lost-connection text comes first. perhapsStored picks which of the two
    // endings follows, and inLanguage picks the Spanish or the English wording.
    return qvn::connectionLostText(sale.connectionLost)
        + (sale.perhapsStored
               ? inLanguage(QStringLiteral(" La conexion se perdio mientras se guardaba la venta, y no se sabe si quedo "
                                           "guardada. La venta sigue en pantalla: cuando el servidor vuelva a "
                                           "responder, cierrela de nuevo (si ya estaba guardada, no se guarda dos "
                                           "veces)."),
                            QStringLiteral(" The connection went while the sale was being stored, and whether it was "
                                           "stored is not known. The sale stays on screen: when the server answers "
                                           "again, close it once more (if it was stored, it is not stored twice)."))
               : inLanguage(QStringLiteral(" La venta no se guardo y sigue en pantalla: cuando el servidor vuelva a "
                                           "responder, cierrela de nuevo."),
                            QStringLiteral(" The sale was not stored and stays on screen: when the server answers "
                                           "again, close it once more.")));
}

}  // namespace

QString lostServerDuringSaleText()
{
    // Built from connectionLossReason() rather than from a stored sale, so it says nothing about
    // whether a sale was stored.
    return qvn::connectionLostText(connectionLossReason())
        + inLanguage(QStringLiteral(" La venta sigue en pantalla: vuelva a intentarlo cuando el servidor responda."),
                     QStringLiteral(" The sale stays on screen: try again when the server answers."));
}

Result<StoredSale> storeSale(const QList<SaleLineValues> &lines, const QString &seller)
{
    Result<StoredSale> sale = data::storeSale(lines, seller);
    // An empty connectionLost means an ordinary failure, shown as its own text; otherwise the
    // composed notice is shown in its place.
    if (!sale)
        reportError(sale->connectionLost.isEmpty() ? sale.failure : connectionLostText(*sale));
    return sale;
}

}  // namespace qvn
