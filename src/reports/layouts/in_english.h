#pragma once
// An English report laid out as its Spanish twin: the same fields, widths,
// formats, grouping and totals, with the title and the column headings (one
// per column, in the Spanish column order) in English.
#include <QStringList>

#include "reports/report.h"

namespace qvn::reports::layouts {

inline Layout inEnglish(Layout layout, const QString &title, const QStringList &headings)
{
    Q_ASSERT(headings.size() == layout.columns.size());
    layout.english = true;
    layout.title = title;
    for (int i = 0; i < layout.columns.size() && i < headings.size(); ++i)
        layout.columns[i].heading = headings[i];
    return layout;
}

}  // namespace qvn::reports::layouts
