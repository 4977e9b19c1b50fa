#pragma once
// The shop's regional formats, fixed in code (never taken from the machine's
// locale): amounts with a decimal comma and no grouping, dates dd/MM/yyyy,
// and the database's canonical date text.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace qvn {

// General number text: up to 15 significant digits, decimal comma, no
// thousands separator, exponent form "1E+15" beyond that range, never "-0".
QString numberText(double value);

// The shop's one rule for a typed decimal: an optional minus, digits and at
// most one decimal separator, the comma or, since amounts carry no thousands
// separator, the point ("12,50" and "12.50" are both twelve and a half;
// "1.234,5" is no number); blanks around it are ignored. Nothing for any
// other text (an exponent, a plus sign, blanks inside).
std::optional<double> parseDecimal(const QString &text);

// Parses an amount or quantity of the sale window's boxes: a decimal as
// parseDecimal reads it, or the general number form beyond it ("+1,5",
// "1e3"). Returns nothing for empty or non-numeric text.
std::optional<double> parseNumber(const QString &text);

// The amount a double stands for, read to 15 significant digits (what the
// shop sees, numberText's digits): sums of prices carry binary noise, 2,34 +
// 0,01 adds up to 2,3499999999999996, which is the half 2,35 on screen and
// on paper.
double asShown(double value);

// Rounds half to even at the given number of decimals, as the shop's
// original rounding did (2,5 -> 2; 3,5 -> 4).
double roundHalfEven(double value, int decimals = 0);

// Converts to a 16-bit whole number with half-to-even rounding; nothing when
// the value is outside -32768..32767.
std::optional<qint16> toInt16(double value);

// dd/MM/yyyy
QString dateText(const QDate &date);
std::optional<QDate> parseDate(const QString &text);

// hh:mm, the log's time of day.
QString timeText(const QTime &time);

// Database date text 'yyyy-MM-dd HH:mm:ss' (what every date column holds).
QString dbDateTime(const QDateTime &moment);
QString dbDayStart(const QDate &day);   // 'yyyy-MM-dd 00:00:00'
QString dbDayEnd(const QDate &day);     // 'yyyy-MM-dd 23:59:59'
QDateTime parseDbDateTime(const QString &text);

}  // namespace qvn
