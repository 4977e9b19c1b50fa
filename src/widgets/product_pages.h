#pragma once
// The product window's list: the rows of a statement, counted by the
// database and read a block at a time as the grid shows them, each block by
// one run of the statement (nothing is left open on the database, so the
// till can always write). Codes are shown as their digits, amounts in the
// shop's number text.
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include "data/statement.h"

class ProductPages : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the statement's `rows` rows (its count). False, the rows shown
    // kept, when its first block cannot be read.
    bool show(const qvn::Statement &statement, qint64 rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    // Every row is counted from the start: there is never more to fetch.
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    const QVariantList *row(int r) const;

    qvn::Statement m_statement;
    int m_rows = 0;
    int m_columns = 0;
    QHash<int, QString> m_headings;
    mutable QHash<int, QList<QVariantList>> m_blocks;
    mutable QList<int> m_recent;
};
