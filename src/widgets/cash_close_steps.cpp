#include "widgets/cash_close_steps.h"

#include "widgets/shown.h"

bool Cierre_Caja_Sub(qint64 vendedor, qvn::CashCloseDetail &detail, const qvn::SessionState &state)
{
    qvn::Result<qvn::CashCloseDetail> sums = qvn::sumCategories(vendedor, state);
    detail = sums.value;
    return qvn::shown(qvn::Done{sums.failure});
}

qint64 maxCierre()
{
    return qvn::shown(qvn::closeNumber());
}
