#pragma once
// Figures as a person types them into the merchandise boxes, read by the
// shop's one decimal rule (qvn::parseDecimal, platform/regional.h; amounts:
// qvn::Money::parse): the typing under way and the whole figures.
#include <QString>
#include <optional>

namespace qvn {

// True for a typed number, and for a lone minus still being typed.
bool isTypingNumber(const QString &text);

// The typed number when it is a whole one that a stock figure can hold.
std::optional<qint64> parseTypedWhole(const QString &text);

}  // namespace qvn
