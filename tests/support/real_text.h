#pragma once
// An amount column as text the way the file writes a REAL ("3.0", "9.2"),
// for checks that join columns into one text: the server writes a whole
// double without its ".0".
#include <QString>

#include "db/engine.h"

namespace qvn::test {

inline QString realText(const QString &column)
{
    if (!engine().onServer())
        return column;
    return QStringLiteral("(CASE WHEN %1 = trunc(%1) THEN CAST(CAST(%1 AS NUMERIC) AS TEXT) || '.0' "
                          "ELSE CAST(%1 AS TEXT) END)")
        .arg(column);
}

}  // namespace qvn::test
