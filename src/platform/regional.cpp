/*
 * Converts between doubles and the shop's fixed text forms, and rounds amounts. numberText writes
 * 15 significant digits, and the parsers read the plain form by hand before any general fallback.
 * asShown and roundHalfEven round through that same 15-digit text, so binary noise cannot tip a
 * half. The parse and round functions give 0 instead of negative zero.
 */
#include "platform/regional.h"

#include <QVarLengthArray>

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qvn {

QString numberText(double value)
{
    if (value == 0.0 || std::isnan(value))
        return QStringLiteral("0");
    char buffer[64];
    // 15 significant digits: 2.5 gives "2,5" and 1e15 gives "1E+15" after the replacements.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QString text = QString::fromLatin1(buffer);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

namespace {

// A plain decimal (parseDecimal's rule) read into `out`; false for any other
// text. Read without the general parser, which is slow: the boxes and grid
// cells are filled with such numbers.
bool plainDecimal(QStringView t, double &out)
{
    QVarLengthArray<char, 48> buffer;
    bool separator = false;
    bool digit = false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            digit = true;
        } else if ((u == u',' || u == u'.') && !separator) {
            separator = true;
        } else if (!(u == u'-' && buffer.empty())) {
            return false;
        }
        // The comma becomes a point, the one separator from_chars reads.
        buffer.push_back(u == u',' ? '.' : char(u));
    }
    if (!digit)
        return false;
    const char *end = buffer.data() + buffer.size();
    const auto r = std::from_chars(buffer.data(), end, out);
    // The whole text must be read and the value finite: digits past double's range give an error
    // and nothing.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

}  // namespace

std::optional<double> parseDecimal(const QString &text)
{
    double value = 0;
    if (!plainDecimal(QStringView(text).trimmed(), value))
        return std::nullopt;
    return value == 0.0 ? 0.0 : value;
}

std::optional<double> parseNumber(const QString &text)
{
    if (const std::optional<double> plain = parseDecimal(text))
        return plain;
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v == 0.0 ? 0.0 : v;
}

double asShown(double value)
{
    // A whole number of 15 digits or fewer reads back as itself.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return value;
    char buffer[64];
    // 2.3499999999999996 prints as "2.35" and reads back as the double nearest 2.35.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return std::strtod(buffer, nullptr);
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    // nearbyint rounds by the current mode; to-nearest sends ties to even, and the old mode is put
    // back afterwards.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // 2,345 at 2 decimals: the scaled value reads as 234.5, the tie goes to the even 234, giving
    // 2,34.
    const double rounded = std::nearbyint(asShown(asShown(value) * scale)) / scale;
    std::fesetround(previous);
    return rounded == 0.0 ? 0.0 : rounded;
}

std::optional<qint16> toInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // A whole number is its own rounding (the common case: quantities).
    if (value >= -32768.0 && value <= 32767.0 && value == std::trunc(value))
        return static_cast<qint16>(value);
    const double r = roundHalfEven(value, 0);
    // 32767.5 rounds to the even 32768 and gives nothing; 32766.5 gives 32766.
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(r);
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<QDate> parseDate(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString timeText(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm"));
}

QString dbDateTime(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString dbDayStart(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString dbDayEnd(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

QDateTime parseDbDateTime(const QString &text)
{
    // Text in any other form gives an invalid QDateTime.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace qvn
