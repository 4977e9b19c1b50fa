/*
 * Forwards the price change to the data layer, through shown.
 */
#include "widgets/price_change.h"

#include "widgets/shown.h"

bool CambioPrecios(int percent, bool raise, std::optional<int> categoryId)
{
    return qvn::shown(qvn::data::CambioPrecios(percent, raise, categoryId));
}
