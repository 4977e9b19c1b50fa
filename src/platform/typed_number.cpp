#include "platform/typed_number.h"

#include <cmath>

#include "platform/regional.h"

namespace qvn {

std::optional<double> parseTypedNumber(const QString &text)
{
    const QString t = text.trimmed();
    int digits = 0;
    int commas = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.unicode() >= '0' && c.unicode() <= '9')
            ++digits;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (!(c == QLatin1Char('-') && i == 0))
            return std::nullopt;
    }
    if (digits == 0 || commas > 1)
        return std::nullopt;
    return parseNumber(t);
}

bool isTypingNumber(const QString &text)
{
    return text.trimmed() == QLatin1String("-") || parseTypedNumber(text).has_value();
}

std::optional<qint64> parseTypedWhole(const QString &text)
{
    const std::optional<double> v = parseTypedNumber(text);
    if (!v || std::trunc(*v) != *v || std::fabs(*v) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(*v);
}

}  // namespace qvn
