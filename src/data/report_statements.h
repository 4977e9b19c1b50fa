#pragma once
// The pieces of the report windows' statements that the two engines write
// differently: a window composes its statement from these and writes no
// engine's SQL of its own.
#include <QString>

namespace qvn {

// A report's statement read from a row on: its rows from the row whose
// number (counted from 0) is bound as one more value after its own.
QString rowsFromSql(const QString &statement);

// A number field's sum over a statement's rows, each value taken to whole
// millionths (which add up exactly); 0 over no rows.
QString millionthsSumSql(const QString &field);

// An amount field's sum over a statement's rows, each amount to the cent as
// a grid shows it, the cents added up; 0 over no rows.
QString centsSumSql(const QString &field);

// The order by a category's name as the lists show it ("Sin Rubro" for a
// deleted one), A to Z with case ignored, as the file sorts names.
QString categoryOrderSql(const QString &column);

}  // namespace qvn
