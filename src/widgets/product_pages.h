#pragma once
// A list of products (the product window's, the search by name's): the
// rows of a statement read a block at a time as the grid shows them
// (BlockList). Counted by the database, every row is listed at once;
// uncounted, the list grows by a block as the grid scrolls to its end.
// Codes are shown as their digits, the list price to the cent as the till
// charges it, other amounts in the shop's number text.
#include <QHash>

#include "widgets/block_list.h"

class ProductPages : public BlockList {
    Q_OBJECT
public:
    using BlockList::BlockList;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    QHash<int, QString> m_headings;
};
