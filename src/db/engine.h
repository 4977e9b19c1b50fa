#pragma once
// The engine the program's connection runs on: the shop's SQLite file or a
// PostgreSQL server shared by several tills. One object, chosen when the
// database opens, holds everything that differs between the two; data code
// asks it, never which engine it is.
#include <QString>
#include <memory>

namespace qvn {

class Transaction;

class Engine {
public:
    virtual ~Engine() = default;

    // -- Statements
    // Statements are read forward only, except on the server: its driver
    // reads a forward-only result row by row from the connection, and any
    // other statement run meanwhile (a look-up for each row read) cuts it
    // off. There the result is read whole when the statement runs.
    virtual bool readsForwardOnly() const = 0;
    // Whether a statement without values (a table made or emptied) is
    // prepared too; the server prepares only reads and row changes.
    virtual bool preparesStatementsWithoutValues() const = 0;
    // Whether a failed statement's native code says that the disk is full.
    virtual bool isDiskFull(int nativeCode) const = 0;
    // The engine's reason for a failed statement as a person reads it.
    virtual QString errorText(const QString &databaseText, const QString &driverText) const = 0;

    // -- The write lock (see Transaction): the steps of a transaction.
    // Takes the write lock as the transaction starts; the transaction's
    // started() or errorText() say how it went.
    virtual void begin(Transaction &t) const = 0;
    // Commits a started transaction that is not done; false with its reason.
    virtual bool commit(Transaction &t) const = 0;
    // Rolls back a started transaction that is not done.
    virtual void rollback(Transaction &t) const = 0;
    // Whether every write to the database waits for the write lock, the
    // program's transactions or not (the file's lock is the whole file's;
    // the server's is taken only by the program's write transactions).
    virtual bool everyWriteTakesTheLock() const = 0;

    // -- SQL pieces (see dialect.h)
    virtual QString cents(const QString &expression) const = 0;
    virtual QString nameHolds(const QString &column, bool throughIndex) const = 0;
    virtual QString exactText(const QString &column) const = 0;
    virtual QString rowsFrom() const = 0;
    virtual QString total(const QString &expression) const = 0;
    virtual QString caseBlindOrder(const QString &expression) const = 0;
    virtual QString plainText(const QString &expression) const = 0;
    // A condition that holds for few rows, so that the planner reads on the
    // index it names (a key condition), not over the whole range.
    virtual QString fewRows(const QString &condition) const = 0;

    // -- Lists
    // A statement giving two numbers that change whenever the database's
    // contents may have changed.
    virtual QString changeMarkSql() const = 0;
    // Null sorts above every value (the server) or below (SQLite).
    virtual bool sortsNullAboveAll() const = 0;
    // Whether a statement wrapped in another is read in the outer
    // statement's order straight off an index, whatever its own ORDER BY
    // (SQLite sees through it; the server sorts by the inner order first).
    virtual bool seesThroughInnerOrder() const = 0;
    // Whether a copy INSERT ... SELECT reads the rows in the order of the
    // index that finds them (the file), or is to be told (the server).
    virtual bool copiesInIndexOrder() const = 0;

    // Whether a reader beside the program's connection may open the
    // database file itself (SQLite's file; a server is not reached that way).
    virtual bool readsBesideOnTheFile() const = 0;
    // Whether the connection can be lost under the program (the server's),
    // so that statements kept on it look after it before they run.
    virtual bool losesItsConnection() const = 0;
    // Whether the lists' change counters are kept by statement triggers
    // that belong to their table (the server), rather than by row triggers
    // of their own name (the file).
    virtual bool countsChangesPerStatement() const = 0;

    // -- Search by name
    // Whether names are searched by the program's own functions and name
    // index (the file), rather than by the database's (the server's
    // qvn_fold and its trigram index).
    virtual bool searchesNamesItself() const = 0;

    // -- Upkeep
    // Whether the engine keeps its pages and its log by itself (the
    // server), rather than by the connection's settings and checkpoints.
    virtual bool keepsPagesItself() const = 0;
    // Whether a DELETE only marks the rows it removes, whatever their number
    // (the server), so that setting the other rows aside costs more than it
    // saves.
    virtual bool deleteOnlyMarksRows() const = 0;

    // The program's connection runs on the server. Asked only where the
    // server database opens and lives; everything else asks for what
    // differs.
    virtual bool onServer() const = 0;
};

// The engine of the program's connection; the file's while none is open.
const Engine &engine();

// Holds the engine of the database just opened, until the next one (or
// none, the file's again).
void holdEngine(std::unique_ptr<Engine> opened);

}  // namespace qvn
