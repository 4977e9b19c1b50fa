#pragma once
// The category sums of a seller's cash close: the seller's open sale lines
// added up per category. Read on the program's connection, or on a read-only
// connection of their own in another thread while the close archives the
// same sales on the program's connection.
#include <QList>
#include <QVariant>
#include <thread>

#include "data/money.h"

namespace qvn {

// One category of a seller's open sale lines, as the database adds them up.
struct CategorySum {
    qint64 units = 0;
    Money amount;         // the exact sum of its lines' amounts, each to the cent
    QVariant rubroId;     // null for the lines of a deleted product or one without category
    QVariant rubroName;   // null when no category has that number
};

// A seller's open sales summed for the close: per category, and what the
// rounding of each sale's amount to pay up to 5 cents added (the sale's
// amount being the sum of its lines' amounts, each to the cent).
struct CloseSums {
    QList<CategorySum> categories;
    Money rounding;
};

// Reads the seller's sums on the program's connection, in category order
// (lines under no category last). False after a failure.
bool readCategorySums(qint64 vendedor, CloseSums &sums);

// The same sums read in another thread on a read-only connection of their
// own, so that the close archives meanwhile. Start it once the close's
// transaction has begun (it holds the write lock, so the lines can change no
// more but by the close itself) and before the close changes the open lines:
// the other connection then reads exactly the lines the close starts from,
// in the same order, to the same sums. The destructor waits for the thread.
class ConcurrentCategorySums
{
public:
    explicit ConcurrentCategorySums(qint64 vendedor);
    ~ConcurrentCategorySums();
    ConcurrentCategorySums(const ConcurrentCategorySums &) = delete;
    ConcurrentCategorySums &operator=(const ConcurrentCategorySums &) = delete;

    // False when the other connection could not be opened: nothing runs, and
    // the close reads the sums itself before it changes the open lines.
    bool started() const { return m_started; }
    // Waits for the sums. False after a failure.
    bool wait(CloseSums &sums);

private:
    std::thread m_thread;
    bool m_started = false;
    bool m_ok = false;
    CloseSums m_sums;
};

}  // namespace qvn
