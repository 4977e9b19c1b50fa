#pragma once
// Rules the sale window's procedures share: how a box's text is read as a
// number or a line quantity, and the failure those procedures report.
#include <QString>
#include <cmath>
#include <stdexcept>

#include "data/session.h"
#include "platform/regional.h"

namespace dravel_rules {

// A failure inside a procedure of the window; the procedure that catches it
// shows it in the error dialog with its own label.
class SaleError : public std::runtime_error {
public:
    explicit SaleError(const QString &description)
        : std::runtime_error(description.toStdString())
    {
    }
    QString description() const { return QString::fromStdString(what()); }
};

inline bool spanish()
{
    return qvn::session().lang == 1;
}

// A box's or cell's text read as a number; throws when it is none.
inline double numberIn(const QString &text)
{
    if (const auto v = qvn::parseNumber(text))
        return *v;
    throw SaleError(QStringLiteral("\"%1\" no es un numero").arg(text));
}

// The quantity of a line: a whole number other than 0 in the 16-bit range.
inline qint16 quantityIn(const QString &text)
{
    const auto v = qvn::parseNumber(text);
    if (!v)
        throw SaleError(QStringLiteral("La cantidad \"%1\" no es un numero").arg(text));
    if (std::trunc(*v) != *v)
        throw SaleError(QStringLiteral("La cantidad \"%1\" no es un numero entero").arg(text));
    const auto q = qvn::toInt16(*v);
    if (!q)
        throw SaleError(QStringLiteral("La cantidad \"%1\" esta fuera de rango (-32768 a 32767)").arg(text));
    if (*q == 0)
        throw SaleError(QStringLiteral("La cantidad no puede ser 0"));
    return *q;
}

}  // namespace dravel_rules
