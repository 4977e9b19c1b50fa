#pragma once
// The upkeep of the name index in the background: a thread with a
// connection of its own builds the index and folds the noted rows in, one
// short write transaction at a time (each aimed at a few tens of
// milliseconds, the lock taken without waiting and left free between steps
// at least as long as it was held), so that a sale at another till, or at
// this one, never waits long for it. Stopped midway (the program closed or
// killed), it goes on from where it was at the next search.
#include <QElapsedTimer>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;

namespace qvn {

class NameIndexFolder : public QObject {
    Q_OBJECT
public:
    static NameIndexFolder *instance();

    // Starts the upkeep on the open database's file, unless it runs.
    void start();
    // Stops it (a step under way is rolled back) and waits for its thread.
    void stop();
    bool running() const { return m_running.load(); }
    // Waits up to `timeoutMs` for the upkeep to end; true when it has.
    bool wait(int timeoutMs);
    // Milliseconds since the running upkeep started.
    qint64 runningMs() const;

    // Figures of the last upkeep: its steps and the longest any of them held
    // the write lock.
    int steps() const { return m_steps.load(); }
    double longestHoldMs() const { return m_longestHoldUs.load() / 1000.0; }
    // How long each step of the last upkeep held the lock, in milliseconds.
    std::vector<double> holdsMs() const;

signals:
    // Rows folded in so far of those there were to fold (0 of 0 while the
    // index's pieces are merged or an old index is emptied).
    void progress(qint64 done, qint64 total);
    void finished();

private:
    NameIndexFolder() = default;
    ~NameIndexFolder() override;
    void run(const QByteArray &uri);
    // Pauses the thread; false when it is asked to stop meanwhile.
    bool pause(int ms);

    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    sqlite3 *m_connection = nullptr;
    bool m_stop = false;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_steps{0};
    std::atomic<qint64> m_longestHoldUs{0};
    mutable std::mutex m_holdsLock;
    std::vector<double> m_holds;
    QElapsedTimer m_started;
};

}  // namespace qvn
