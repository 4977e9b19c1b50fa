#pragma once
// Money: an amount in whole cents. Every amount of the program (a price
// charged, a line, a sale's total, a close, a report's sum) is held and
// added as cents, and rounded in one place: fromAmount, half away from zero
// on the decimal value the shop sees (1,125 -> 1,13; 0,615 -> 0,62 although
// its binary form sits just below the half). Read from typed text by parse,
// turned into text only to show.
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace qvn {

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }
    // A decimal amount (a stored REAL, a typed price) to the cent, half away
    // from zero on its decimal value (read to 15 significant digits).
    static Money fromAmount(double amount);
    // A typed amount ("12,50", "12.50", "-3") to the cent, read by the shop's
    // one decimal rule (qvn::parseDecimal) and rounded as fromAmount does;
    // nothing for empty or non-numeric text.
    static std::optional<Money> parse(const QString &text);

    constexpr qint64 cents() const { return m_cents; }
    // The amount as a number, to bind into a REAL column or to compare.
    double toDouble() const { return double(m_cents) / 100.0; }
    constexpr bool isZero() const { return m_cents == 0; }

    // The magnitude rounded up (or down) to a multiple of 5 cents, the sign
    // kept: what the customer pays for a sale's total.
    Money roundedUpToFiveCents() const;
    Money roundedDownToFiveCents() const;

    // The general number text ("12,5", "-3", "0,07"): at most two decimals.
    QString text() const;
    // Always two decimals ("12,50", "-3,00").
    QString textTwoDecimals() const;

    constexpr Money operator-() const { return Money(-m_cents); }
    constexpr Money &operator+=(Money other) { m_cents += other.m_cents; return *this; }
    constexpr Money &operator-=(Money other) { m_cents -= other.m_cents; return *this; }
    friend constexpr Money operator+(Money a, Money b) { return Money(a.m_cents + b.m_cents); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.m_cents - b.m_cents); }
    // A line: a whole quantity times a unit price, exact.
    friend constexpr Money operator*(Money price, qint64 quantity) { return Money(price.m_cents * quantity); }
    friend constexpr Money operator*(qint64 quantity, Money price) { return Money(price.m_cents * quantity); }
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(qint64 cents) : m_cents(cents) {}
    qint64 m_cents = 0;
};

}  // namespace qvn
