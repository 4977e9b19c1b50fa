#pragma once
// The sale's look-ups and its storing as the windows call them: a failure is
// shown in the error dialog (after the rollback), then the value is handed
// back (0 after a failure; the stored sale's failure stays in its result).
#include "data/venta.h"

double MAX_venta();
double VentaDePedido(double pedido);
void Ventas(qint16 ticket, qint16 &pedido, qint16 &vendedor, QString &fecha);

namespace qvn {
// As data::storeSale, with its failure shown. A lost server connection is
// told in the interface language (qvn::inLanguage):
// the sale was not stored (or it is not known whether it was) and stays on
// screen, to be closed again once the server answers.
Result<StoredSale> storeSale(const QList<SaleLineValues> &lines, const QString &seller);
// The sale window's notice while the server cannot be reached: which
// server, why, and that the sale stays on screen.
QString lostServerDuringSaleText();
}  // namespace qvn
