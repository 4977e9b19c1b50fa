// The employee activity in English: the log rows of a range, one user or
// everybody. Fields: fecha, hora, monto, nomyape, desc.
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout listeng02()
{
    Layout l;
    l.english = true;
    l.title = QStringLiteral("EMPLOYEE'S REPORT");
    l.columns = {
        {0, QStringLiteral("Date"), Format::Date, 11, Align::Left, false},
        {1, QStringLiteral("Time"), Format::Text, 6, Align::Left, false},
        {3, QStringLiteral("Employee"), Format::Text, 26, Align::Left, false},
        {4, QStringLiteral("Movement"), Format::Text, 28, Align::Left, false},
        {2, QStringLiteral("Amount (Cash Close)"), Format::Money, 20, Align::Right, false},
    };
    l.rowCount = true;
    return l;
}

}  // namespace qvn::reports::layouts
