/*
 * Converts between amounts in whole cents and their decimal forms. fromAmount rounds a double to
 * cents. parse reads typed text through parseDecimal and passes the number on to fromAmount. text
 * and textTwoDecimals write the cents back with a comma before the decimals.
 */
#include "data/money.h"

#include <cmath>

#include "platform/regional.h"

namespace qvn {

Money Money::fromAmount(double amount)
{
    // Infinity or NaN gives zero cents rather than an undefined llround.
    if (!std::isfinite(amount))
        return Money();
    // Read to 15 significant digits first, so that 0,615 (stored as
    // 0,61499999...) and 1,125 * 100 carry no binary noise into the half.
    const double hundredths = asShown(asShown(amount) * 100.0);
    return Money(std::llround(hundredths));   // half away from zero
}

std::optional<Money> Money::parse(const QString &text)
{
    const std::optional<double> amount = parseDecimal(text);
    if (!amount)
        return std::nullopt;
    return fromAmount(*amount);
}

Money Money::roundedUpToFiveCents() const
{
    // Adding 4 before the integer division rounds the magnitude up: 123 gives 127 / 5 * 5 = 125,
    // and 125 stays 125.
    const qint64 magnitude = (std::llabs(m_cents) + 4) / 5 * 5;
    return Money(m_cents < 0 ? -magnitude : magnitude);
}

Money Money::roundedDownToFiveCents() const
{
    const qint64 magnitude = std::llabs(m_cents) / 5 * 5;
    return Money(m_cents < 0 ? -magnitude : magnitude);
}

QString Money::text() const
{
    QString t = textTwoDecimals();
    // Trailing zeros are trimmed: "12,50" becomes "12,5", "3,00" becomes "3", and "0,07" is kept.
    if (t.endsWith(QLatin1String(",00")))
        t.chop(3);
    else if (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QString Money::textTwoDecimals() const
{
    const qint64 magnitude = std::llabs(m_cents);
    return QStringLiteral("%1%2,%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace qvn
