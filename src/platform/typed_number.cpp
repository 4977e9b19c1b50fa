/*
 * Both functions read text through parseDecimal; the whole-number reader also refuses fractions
 * and magnitudes above 9007199254740992.
 */
#include "platform/typed_number.h"

#include <cmath>

#include "platform/regional.h"

namespace qvn {

bool isTypingNumber(const QString &text)
{
    return text.trimmed() == QLatin1String("-") || parseDecimal(text).has_value();
}

std::optional<qint64> parseTypedWhole(const QString &text)
{
    const std::optional<double> v = parseDecimal(text);
    // For example, 3.5 fails the trunc test, while -7 passes and comes back as -7.
    if (!v || std::trunc(*v) != *v || std::fabs(*v) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(*v);
}

}  // namespace qvn
