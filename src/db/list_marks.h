#pragma once
// The marks a long list's block keys are held against. A key is the row
// before a block start; it holds as long as no row of the list was added,
// removed or moved. The marks count exactly those writes, per table and per
// column, in the database itself (so every till's writes and every tool's
// are counted, in the same transaction as the change): a row added to or
// removed from a table, and a column's value changed. A list follows the
// marks of the tables it reads and of the columns that place or pick its
// rows (those named after its FROM), not of the columns it only shows: a
// sale, which changes a product's stock, leaves the product list's keys as
// they are, and so does a write to any other table (a close, the name
// index). The counting is set up for a list's tables and columns the first
// time a list needs it.
//
//   const auto source = qvn::ListSource::of(statement.sql);
//   if (qvn::watchList(source)) mark = qvn::listMark(source);
//
// Where a list reads something the marks cannot follow (a search index, a
// connection's own table) or they could not be set up (a file that cannot be
// written), nothing is returned: the list follows the database's change
// mark (any write anywhere) instead.
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace qvn {

struct ListSource {
    QStringList tables;    // lower case, as named after FROM and JOIN
    QSet<QString> words;   // every name after the first FROM, lower case

    static ListSource of(const QString &sql);
};

// Sets up the counting the list needs on the open database, when it is not
// there yet; false when it cannot follow the list.
bool watchList(const ListSource &source);

// The list's mark as the program's connection sees it now: a sum of
// counters that only grow, so any counted write since moves it. Nothing when
// it cannot be read (or watchList() failed).
std::optional<qint64> listMark(const ListSource &source);

// This program's connection is inside a write of its own (on the file): a
// read on another connection would not see what it wrote so far.
bool ownWriteUnderWay();

}  // namespace qvn
