// The employee activity in English: the log rows of a range, one user or
// everybody, laid out as listado02. Fields: fecha, hora, monto, nomyape, desc.
#include "reports/layouts/in_english.h"

namespace qvn::reports::layouts {

Layout listado02();

Layout listeng02()
{
    return inEnglish(listado02(), QStringLiteral("EMPLOYEE'S REPORT"),
                     {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Employee"),
                      QStringLiteral("Movement"), QStringLiteral("Amount (Cash Close)")});
}

}  // namespace qvn::reports::layouts
