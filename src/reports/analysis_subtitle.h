#pragma once
// The line printed under the title of the employee and stock-tracking
// reports, in the report's language: the range, and the seller and product
// asked for, if any.
#include <QDate>
#include <QString>

namespace qvn {

// Spanish for 1: "Del 01/12/2026 al 02/12/2026, Vendedor: Ana Paz, Codigo: 7790001";
// English otherwise: "From 01/12/2026 to 02/12/2026, User: Ana Paz, BarCode: 7790001".
QString analysisSubtitle(qint16 lang, const QDate &from, const QDate &to, const QString &seller = {},
                         const QString &code = {});

}  // namespace qvn
