/*
 * Builds the subtitle in the report's language: the Spanish range and seller text comes from the
 * report window's rangeSubtitle, while the English one is assembled here, and the product code is
 * appended in either language when one is given.
 */
#include "reports/analysis_subtitle.h"

#include "platform/regional.h"
#include "reports/report_window.h"

namespace qvn {

QString analysisSubtitle(qint16 lang, const QDate &from, const QDate &to, const QString &seller, const QString &code)
{
    const bool es = lang == 1;
    // In the English text the seller part is left out when no seller is named.
    QString text = es ? reports::rangeSubtitle(from, to, seller)
                      : QStringLiteral("From ") + dateText(from) + QStringLiteral(" to ") + dateText(to)
                            + (seller.isEmpty() ? QString() : QStringLiteral(", User: ") + seller);
    if (!code.isEmpty())
        text += (es ? QStringLiteral(", Codigo: ") : QStringLiteral(", BarCode: ")) + code;
    return text;
}

}  // namespace qvn
