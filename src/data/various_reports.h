#pragma once
// What the various-reports window reads and writes: the archived sales of
// one day, and the work tables of the day's cancellations, of the day's
// closing totals and of the product totals of a range of days.
//
// Days arrive as the day, month and year texts the user typed or picked;
// they are read as whole numbers and must form a real date, or nothing runs.
// Every value is bound.
#include <QDate>
#include <QString>
#include <optional>

#include "data/work_tables.h"

namespace qvn {

// The date formed by the three texts (each a whole number, blanks around it
// allowed), or nothing: "3 or 1=1", "", "31" "2" "2005" are not dates.
std::optional<QDate> dayFromParts(const QString &day, const QString &month, const QString &year);

// Archived sale lines of the day (of one seller, or of every seller):
// quantity, unit price charged, product code, description and stock, the
// ticket's total, the category's name, the seller and the line's amount, by
// category name and product code.
Statement daySalesSql(const QDate &day, std::optional<qint64> seller);

// Refills reporte_producto_dia with the cancelled lines whose sale fell on
// the day (cancelled by one user, or by anyone): product, quantity and the
// cancelled amount. One transaction; on failure the previous rows are kept
// and the failure reads "Error ejecutando un SQL, ...".
Done ejecutoConsulta_Anu(const QDate &day, std::optional<qint64> canceller);

// Refills Reporte_Totalizadora_Cierre with the per-category totals of every
// cash close of the day. One transaction, as above.
Done refillDayClosingTotals(const QDate &day);

// Refills reporte_producto_dia with, per product, the quantity sold in the
// archived sales from the first day to the last one and the highest unit
// price charged. One transaction, as above.
Done ejecutoConsulta3(const QDate &first, const QDate &last);

// What the reports on the work tables read, with the names of products,
// categories and sellers looked up.
Statement dayCancellationsReportSql();
Statement dayClosingTotalsReportSql();
Statement rangeProductTotalsReportSql();

}  // namespace qvn
