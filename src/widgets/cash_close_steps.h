#pragma once
// The procedures the close is made of, usable one by one (the category totals
// are stored only by the close itself, from the sums it lists), as windows
// call them. Each shows its own error on failure ("Error en la Funcion <name>. Comunique el mensaje al
// Administrador") and returns what the text below says.
#include "data/cash_close.h"

namespace qvn {
// Writes the close's texts from its figures: per category " " and, when the
// session may see the detail, its two lines (listed and printable), and the
// total, the rounding and what the drawer holds as text (empty when it may
// not).
void describeClose(CashCloseDetail &detail, const SessionState &state);

// The close as the cash-close window runs it: closeCashBox, then its failure
// shown (after the rollback) or its texts written.
Result<CashClose> closeAndDescribe(const SessionState &state, const QDateTime &when = QDateTime());
}  // namespace qvn

// Sums the seller's open sale lines per category into detail, with its texts. False after a
// failure (detail then holds nothing).
bool Cierre_Caja_Sub(qint64 vendedor, qvn::CashCloseDetail &detail,
                     const qvn::SessionState &state = qvn::session());

// The number of the next close: 0 for the first close ever, else the highest
// number + 1. 0 after a failure.
qint64 maxCierre();
