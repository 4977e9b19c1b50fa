/*
 * Builds the cash-close texts from a close's figures and runs the close steps for the windows.
 * closeAndDescribe runs closeCashBox and then either reports its failure or writes the texts
 * through describeClose. Cierre_Caja_Sub sums one seller's categories and writes their texts the
 * same way. maxCierre passes the next close number through shown.
 */
#include "widgets/cash_close_steps.h"

#include "widgets/shown.h"

namespace {

// The two detail lines of a category in the interface language (1 Spanish,
// anything else English).
QString unitsLine(qint16 lang, const QString &rubro, qint64 units)
{
    // For lang 1, rubro "Bebidas" and 12 units this gives "Total de Productos Vendidos Bebidas :
    // 12"; any other lang gives the English wording.
    return (lang == 1 ? QStringLiteral("Total de Productos Vendidos ") : QStringLiteral("Total of Sold Products "))
        + rubro + QStringLiteral(" : ") + QString::number(units);
}

QString amountLine(qint16 lang, qvn::Money amount)
{
    return (lang == 1 ? QStringLiteral("Total Facturado: $") : QStringLiteral("Total Income: $")) + amount.text();
}

}  // namespace

void qvn::describeClose(CashCloseDetail &detail, const SessionState &state)
{
    // The permission is read once, so the per-category lines and the three totals below are either
    // all filled or all left empty.
    const bool permitted = closeDetailPermitted(state);
    detail.items.clear();
    detail.cuerpo.clear();
    for (const CategoryTotal &c : std::as_const(detail.categories)) {
        // Each category adds a " " entry even when the detail may not be seen, so items grows by
        // one per category either way.
        detail.items << QStringLiteral(" ");
        if (permitted) {
            const QString units = unitsLine(state.lang, c.rubro, c.units);
            const QString amount = amountLine(state.lang, c.amount);
            detail.items << units << amount;
            // The printable body uses CRLF line ends and a blank line between categories.
            detail.cuerpo += units + QStringLiteral("\r\n") + amount + QStringLiteral("\r\n\r\n");
        }
    }
    detail.limp = permitted ? detail.total.text() : QString();
    detail.redondeo = permitted ? detail.rounding.text() : QString();
    detail.enCaja = permitted ? detail.inDrawer().text() : QString();
}

qvn::Result<qvn::CashClose> qvn::closeAndDescribe(const SessionState &state, const QDateTime &when)
{
    Result<CashClose> result = closeCashBox(state, when);
    // On failure the texts are left as closeCashBox returned them and describeClose is not called.
    if (!result)
        reportError(result.failure);   // nothing is held any more: the close rolled back
    else
        describeClose(result->detail, state);
    return result;
}

bool Cierre_Caja_Sub(qint64 vendedor, qvn::CashCloseDetail &detail, const qvn::SessionState &state)
{
    qvn::Result<qvn::CashCloseDetail> sums = qvn::sumCategories(vendedor, state);
    // The sums are copied in even after a failure, and the texts are written from whatever they
    // hold.
    detail = sums.value;
    qvn::describeClose(detail, state);
    // The bool comes from shown applied to the sums' failure alone; describeClose cannot fail.
    return qvn::shown(qvn::Done{sums.failure});
}

qint64 maxCierre()
{
    return qvn::shown(qvn::closeNumber());
}
