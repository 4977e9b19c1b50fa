#pragma once
// What the general sales report window reads and writes: the archived sales
// of a period by category, the cancelled lines of a period, the stock still
// held, and the final close of a period with its work table.
//
// The statements come back with their bound values; nothing typed is ever
// part of the SQL text. Days are whole days: a range runs from the first day
// at 00:00:00 to the last day at 23:59:59.
#include <QDate>
#include <optional>

#include "data/work_tables.h"

namespace qvn {

// Archived sale lines of the period (one seller, or every seller without
// one): quantity, unit price charged, product code, description and stock,
// the ticket's total, the category's name, the seller and the line's amount
// (quantity x price, to the cent), by category name and product code.
Statement salesDetailSql(const QDate &from, const QDate &to, std::optional<qint64> seller);

// Cancelled lines whose cancellation falls in the period (cancelled by one
// user, or by anyone): sale date, quantity, amount, ticket, cancellation
// date, product description, the user's full name; in cancellation order.
Statement cancellationsSql(const QDate &from, const QDate &to, std::optional<qint64> canceller);

// Products whose stock is not zero (negative stock included), of one
// category or of all: description, price, stock, category number and name,
// and the stock's value (the price to the cent x stock, to the cent), by
// category number and description. A product whose category was deleted is
// listed under "Sin Rubro" (no category number), after the others.
Statement idleStockSql(std::optional<qint64> category);

// The rows of the final-close work table.
Statement finalCloseSql();

// Empties the final-close work table and refills it for the period: one row
// "1" with the purchases (lots bought), one row "2" with the cancelled
// amounts, one row "3" per category name with its archived sales (quantity x
// price charged). Every amount is summed to the cent, line by line. All of it in one transaction: on failure the table keeps
// its previous rows and the failure reads "Error ejecutando un SQL, ...".
Done CalculoCierreFinal(const QDate &from, const QDate &to);

}  // namespace qvn
