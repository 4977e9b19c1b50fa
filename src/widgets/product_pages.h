#pragma once
// A list of products (the product window's, the search by name's): the
// rows of a statement, read a block at a time as the grid shows them, each
// block by one run of the statement (nothing is left open on the database,
// so the till can always write). Counted by the database, every row is
// listed at once; uncounted, the list grows by a block as the grid scrolls
// to its end, until a block comes back short. Codes are shown as their
// digits, amounts in the shop's number text.
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <optional>

#include "data/statement.h"

class ProductPages : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the statement's `rows` rows (its count). False, the rows shown
    // kept, when its first block cannot be read.
    bool show(const qvn::Statement &statement, qint64 rows);
    // Shows the statement's rows uncounted: its first block now, the next
    // ones as the grid asks for more. False, the rows shown kept, when its
    // first block cannot be read.
    bool show(const qvn::Statement &statement);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    // Uncounted, while the last block read was a full one.
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    const QVariantList *row(int r) const;
    // Holds a block read; the oldest read is let go past the blocks kept.
    void keep(int block, QList<QVariantList> rows) const;
    bool showFirst(const qvn::Statement &statement, std::optional<qint64> rows);

    qvn::Statement m_statement;
    int m_rows = 0;
    bool m_more = false;   // uncounted, and the last block read was full
    int m_columns = 0;
    QHash<int, QString> m_headings;
    mutable QHash<int, QList<QVariantList>> m_blocks;
    mutable QList<int> m_recent;
};
