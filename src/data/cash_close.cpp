#include "data/cash_close.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTimer>

#include "data/Funciones.h"
#include "data/activity_log.h"
#include "db/statement.h"
#include "data/close_archive.h"
#include "data/close_sums.h"
#include "data/deleted_names.h"
#include "db/engine.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "platform/regional.h"

namespace qvn {

namespace {


// The figures of the close from its category sums.
void describe(const CloseSums &sums, const SessionState &state, CashCloseDetail &detail)
{
    detail = CashCloseDetail();
    for (const CategorySum &sum : sums.categories) {
        CategoryTotal c;
        c.units = sum.units;
        c.amount = sum.amount;
        c.rubroId = sum.rubroId;
        c.rubro = sum.rubroName.isNull() ? noCategoryName(state.lang) : sum.rubroName.toString();
        detail.categories << c;
        detail.units += c.units;
        detail.total += c.amount;
    }
    detail.rounding = sums.rounding;
}

// Each step returns the empty text on success, else the message to show.

QString nextCloseNumber(qint64 &number)
{
    number = 0;
    QSqlQuery q = Statement::run(QStringLiteral("SELECT max(cierre_id) FROM Cierre_Caja_Historial"));
    if (!q.isActive() || !q.next())
        return functionErrorText(QStringLiteral("maxCierre"));
    if (!q.value(0).isNull())
        number = q.value(0).toLongLong() + 1;
    return QString();
}

// The close's category totals stored from the sums already read, so that
// the seller's lines are summed once.
QString storeCategoryTotals(qint64 vendedor, const CashCloseDetail &detail, const QDateTime &when)
{
    QSqlQuery q(g_db());
    if (!q.prepare(QStringLiteral(
            "INSERT INTO Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) VALUES (?, ?, ?, ?)")))
        return functionErrorText(QStringLiteral("Totalizadora_Cierre"));
    const QString date = dbDateTime(when);
    for (const CategoryTotal &c : detail.categories) {
        q.bindValue(0, vendedor);
        q.bindValue(1, c.rubroId);   // null for the lines of a deleted product
        q.bindValue(2, c.amount.toDouble());
        q.bindValue(3, date);
        if (!q.exec())
            return functionErrorText(QStringLiteral("Totalizadora_Cierre"));
    }
    return QString();
}

QString recordClose(qint64 cierreId, qint64 vendedor, const CashCloseDetail &detail, const QDateTime &when)
{
    return runCloseStatement("INSERT INTO Cierre_Caja_Historial (cierre_id, vendedor_id, Importe, cantidad, fecha) "
                             "VALUES (?, ?, ?, ?, ?)",
                             {cierreId, vendedor, detail.total.toDouble(), detail.units, dbDateTime(when)});
}

QString logClose(qint64 vendedor, Money total, const QDateTime &when)
{
    const Done logged = writeLogRow(vendedor, LOG_CIERRE_CAJA, total, when);
    return logged ? QString() : sqlErrorText(logged.failure);
}

// A setting of the connection changed for the close's length and put back
// afterwards.
class ClosePragma
{
public:
    ClosePragma(const char *name, const char *value)
        : m_name(QString::fromLatin1(name))
    {
        // The server keeps its pages and its log by itself.
        if (engine().keepsPagesItself())
            return;
        QSqlQuery q(g_db());
        if (q.exec(QStringLiteral("PRAGMA %1").arg(m_name)) && q.next()) {
            m_previous = q.value(0);
            q.finish();
            q.exec(QStringLiteral("PRAGMA %1 = %2").arg(m_name, QString::fromLatin1(value)));
        }
    }
    ~ClosePragma()
    {
        if (m_previous.isValid()) {
            QSqlQuery q(g_db());
            // secure_delete reads back 2 for FAST, and takes only the word.
            const bool fast = m_name == QLatin1String("secure_delete") && m_previous.toLongLong() == 2;
            q.exec(QStringLiteral("PRAGMA %1 = %2")
                       .arg(m_name, fast ? QStringLiteral("FAST") : QString::number(m_previous.toLongLong())));
        }
    }
    ClosePragma(const ClosePragma &) = delete;
    ClosePragma &operator=(const ClosePragma &) = delete;

private:
    QString m_name;
    QVariant m_previous;
};

// A busy seller's close reads, copies and removes a few megabytes of lines.
// With the connection's usual page cache the transaction's changed pages
// spill to the log before the commit (and the grouping, when the sums are
// read on this connection, sorts on disk); a larger cache for the close's
// length keeps them in memory (the memory is only taken as pages are read).
// The rows the close removes are in the archive of the same file, so
// overwriting their freed pages with zeros hides nothing: during the close,
// freed pages are left as they are instead of being written zeroed to the log
// and again to the file at the checkpoint (which doubled the close's writes).
// Deleted rows on pages still in use are cleared as before.
// The close's commit makes it durable (the log is synced to the disk). The
// checkpoint SQLite would run at that commit, copying the close's pages from
// the log into the database file (megabytes after a busy day), runs from the
// event loop a moment later instead (see checkpointSoon), once the close's
// window is on screen.
class CloseSettings
{
    ClosePragma m_cache{"cache_size", "-32768"};   // 32 MiB
    ClosePragma m_secureDelete{"secure_delete", "FAST"};
    ClosePragma m_checkpoint{"wal_autocheckpoint", "0"};
};

// How long after the close its checkpoint waits: long enough for the close's
// window to be painted, far shorter than the next sale takes.
constexpr int kCheckpointDelayMs = 100;

// Copies the log's pages into the database file, without waiting for anyone.
void checkpointSoon()
{
    if (engine().keepsPagesItself())
        return;   // the server copies its log by itself
    const auto checkpoint = [] {
        if (databaseOpen()) {
            QSqlQuery q(g_db());
            q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        }
    };
    if (QCoreApplication::instance())
        QTimer::singleShot(kCheckpointDelayMs, QCoreApplication::instance(), checkpoint);
    else
        checkpoint();
}

// The close inside its transaction. The sums are read on a connection of
// their own while this one archives the same sales (or first, on this one,
// when that connection cannot be had). A failure is told as the steps come:
// the sums, the close's number, the archive, the records.
QString closeSteps(const SessionState &state, CashClose &result)
{
    CloseSums sums;
    ConcurrentCategorySums concurrent(result.vendedor);
    if (!concurrent.started() && !readCategorySums(result.vendedor, sums))
        return functionErrorText(QStringLiteral("Cierre_Caja_Sub"));
    QString error = nextCloseNumber(result.cierreId);
    if (error.isEmpty())
        error = archiveSales(result.vendedor);
    if (concurrent.started() && !concurrent.wait(sums))
        return functionErrorText(QStringLiteral("Cierre_Caja_Sub"));
    if (!error.isEmpty())
        return error;
    describe(sums, state, result.detail);
    error = recordClose(result.cierreId, result.vendedor, result.detail, result.when);
    if (error.isEmpty())
        error = storeCategoryTotals(result.vendedor, result.detail, result.when);
    if (error.isEmpty())
        error = logClose(result.vendedor, result.detail.total, result.when);
    return error;
}

}  // namespace

Result<CashCloseDetail> sumCategories(qint64 vendedor, const SessionState &state)
{
    CloseSums sums;
    if (!readCategorySums(vendedor, sums))
        return Result<CashCloseDetail>::failed(functionErrorText(QStringLiteral("Cierre_Caja_Sub")));
    CashCloseDetail detail;
    describe(sums, state, detail);
    return detail;
}

Result<qint64> closeNumber()
{
    qint64 number = 0;
    const QString error = nextCloseNumber(number);
    return error.isEmpty() ? Result<qint64>(number) : Result<qint64>::failed(error);
}

bool closeDetailPermitted(const SessionState &state)
{
    bool numeric = false;
    const double profile = state.perfil.trimmed().toDouble(&numeric);
    return state.c_caja == 1 || (numeric && profile == 1);
}

Result<CashClose> closeCashBox(const SessionState &state, const QDateTime &when)
{
    CashClose result;
    result.vendedor = state.usuario_id.trimmed().toLongLong();
    result.when = when.isValid() ? when : QDateTime::currentDateTime();

    QString error;
    {
        CloseSettings settings;
        Transaction transaction;
        if (!transaction.started()) {
            error = sqlErrorText(transaction.errorText());
        }
        if (error.isEmpty())
            error = closeSteps(state, result);
        if (error.isEmpty() && !transaction.commit())
            error = sqlErrorText(transaction.errorText());
        // Leaving the block rolls back whatever did not commit, before the
        // user is told.
    }
    if (!error.isEmpty()) {
        // Nothing of the close was written: it has no number and no figures.
        result.cierreId = -1;
        result.detail = CashCloseDetail();
        return Result<CashClose>::failed(error, result);
    }
    checkpointSoon();
    return result;
}

}  // namespace qvn
