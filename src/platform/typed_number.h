#pragma once
// Numbers as a person types them into the merchandise boxes: an optional
// minus, digits and at most one decimal comma ("12,50", "-3", "7,"). A point
// is no decimal separator here ("12.50" is refused, never read as 1250 or
// 12,5), and neither are exponents, blanks inside or thousands separators.
#include <QString>
#include <optional>

namespace qvn {

std::optional<double> parseTypedNumber(const QString &text);

// True for a typed number, and for a lone minus still being typed.
bool isTypingNumber(const QString &text);

// The typed number when it is a whole one that a stock figure can hold.
std::optional<qint64> parseTypedWhole(const QString &text);

}  // namespace qvn
