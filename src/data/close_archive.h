#pragma once
// The archive step of a seller's cash close: the seller's open sales (lines in
// Pedido, headers in ventas) copied to Pedido_historico and ventas_historico,
// then removed from the open tables, inside the caller's transaction.
#include <QString>
#include <QVariantList>

namespace qvn {

// Runs one statement of the close: the empty text on success (rows, when
// given, gets the rows it touched), else the message to show.
QString runCloseStatement(const QString &sql, const QVariantList &values, int *rows = nullptr);

// Copies the seller's open lines to the archive in the order of their sale
// numbers (then in the order they were stored) and removes them from the open
// lines, then does the same with the seller's sale headers. Every other open
// row stays as it was, its row number included. A removal that would take
// other rows than the ones copied stops the close. The empty text, or the
// message to show.
QString archiveSales(qint64 vendedor);

}  // namespace qvn
