// The product search by name as the user feels it: the time from the last
// typed letter until the list is painted, at 100,000 and at 1,000,000
// products, for texts of 1-2 letters and of 3 letters or more.
//
// The floor: the first 256 matching products (the grid's first fetch) read
// directly on the SQLite C API, through SQLite's own trigram full-text index
// for 3 letters or more and through LIKE for shorter texts; nothing painted.
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target search_bench && build-bench/search_bench [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catalogue.h"
#include "search/name_index_folder.h"
#include "data/products.h"
#include "data/session.h"
#include "sale/buscaNombres.h"
#include "support/responder.h"

namespace {

const QStringList kShort = {"a", "e", "ñ", "o", "q", "z", "á", "x", "ñw", "ja"};
// 3 letters or more: texts with many matches (the first screen fills at
// once), and texts with few or none (the whole catalogue must be searched).
const QStringList kMany = {"ñoq", "aceit", "jamó", "CAFÉ"};
const QStringList kFew = {"9999", "quesO 123", "té fuerte 77", "zzq"};

class Floor {
public:
    Floor()
    {
        m_db = bench::rawHandle();
        exec("DROP TABLE IF EXISTS temp.floor_names");
        exec("CREATE VIRTUAL TABLE temp.floor_names USING fts5(d, tokenize='trigram')");
        exec("INSERT INTO temp.floor_names(rowid, d) SELECT Producto_ID, descripcion FROM Productos");
        prepare(m_fts, "SELECT p.* FROM temp.floor_names f JOIN Productos p ON p.Producto_ID = f.rowid "
                       "WHERE f.floor_names MATCH ?1 ORDER BY f.rowid LIMIT 256");
        prepare(m_like, "SELECT * FROM Productos WHERE descripcion LIKE ?1 ORDER BY Producto_ID LIMIT 256");
    }
    ~Floor()
    {
        sqlite3_finalize(m_fts);
        sqlite3_finalize(m_like);
        exec("DROP TABLE IF EXISTS temp.floor_names");
    }

    int rows(const QString &text)
    {
        const bool longText = text.size() >= 3;
        sqlite3_stmt *s = longText ? m_fts : m_like;
        const QByteArray arg = longText ? ('"' + text.toUtf8() + '"') : ('%' + text.toUtf8() + '%');
        sqlite3_bind_text(s, 1, arg.constData(), int(arg.size()), SQLITE_TRANSIENT);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < 8; ++c)
                sqlite3_column_text(s, c);
            ++n;
        }
        sqlite3_reset(s);
        return n;
    }

private:
    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("floor: %s", sqlite3_errmsg(m_db));
    }
    void prepare(sqlite3_stmt *&s, const char *sql)
    {
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            qFatal("floor: %s", sqlite3_errmsg(m_db));
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_fts = nullptr;
    sqlite3_stmt *m_like = nullptr;
};

void measure(int products, int rounds)
{
    Floor floor;
    buscaNombres *search = buscaNombres::open();
    QApplication::processEvents();
    QElapsedTimer timer;
    // The last letter of each text is timed, with the grid painted.
    const auto lastLetter = [&](const QString &text) {
        search->tnom->clear();
        QApplication::processEvents();
        for (QChar c : text.left(text.size() - 1))
            QTest::sendKeyEvent(QTest::Click, search->tnom, Qt::Key_A, QString(c), Qt::NoModifier);
        timer.start();
        QTest::sendKeyEvent(QTest::Click, search->tnom, Qt::Key_A, QString(text.back()), Qt::NoModifier);
        search->Grilla->viewport()->repaint();
        return timer.nsecsElapsed() / 1e6;
    };
    const auto floorTime = [&](const QString &text) {
        timer.start();
        floor.rows(text);
        return timer.nsecsElapsed() / 1e6;
    };
    struct Group {
        const char *title;
        const QStringList &texts;
        std::vector<double> ours, floor;
    };
    Group groups[] = {{"1-2 letters", kShort, {}, {}},
                      {"3+ letters, many matches", kMany, {}, {}},
                      {"3+ letters, few or none", kFew, {}, {}}};
    for (int r = 0; r < rounds; ++r) {
        for (Group &g : groups) {
            for (const QString &t : g.texts) {
                g.ours.push_back(lastLetter(t));
                g.floor.push_back(floorTime(t));
            }
        }
    }
    search->close();
    QApplication::processEvents();

    std::printf("search by name, %d products, %d rounds\n", products, rounds);
    QStringList ratios;
    for (const Group &g : groups) {
        const bench::Spread o = bench::spread(g.ours), f = bench::spread(g.floor);
        std::printf("  %-26s median %8.3f ms  (p10 %8.3f, p90 %8.3f)   floor %7.3f ms\n", g.title, o.median, o.p10,
                    o.p90, f.median);
        ratios << QStringLiteral("%1 %2").arg(QLatin1String(g.title)).arg(o.median / f.median, 0, 'f', 2);
    }
    std::printf("search ratio to floor, %d products: %s\n", products, qPrintable(ratios.join(QStringLiteral(", "))));
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    qvn::test::Environment env;
    env.freshDatabase();
    qvn::test::Responder responder;
    qvn::session().lang = 1;

    bench::fillCatalogue(0, 100000);
    {
        // The first search of 3 letters starts building the name index of an
        // existing catalogue in the background (once); the figures below are
        // taken with it whole (name_index_bench measures the building).
        QElapsedTimer t;
        t.start();
        qvn::productsByName(QStringLiteral("xyz"));
        std::printf("first search of 3 letters on 100000 products (starts the name index): %.1f ms\n",
                    t.nsecsElapsed() / 1e6);
        qvn::NameIndexFolder::instance()->wait(3600 * 1000);
    }
    measure(100000, rounds);
    bench::fillCatalogue(100000, 1000000);
    {
        // The rows added since are noted by the triggers and folded into the
        // index in the background from the next search on (as after an
        // import by another tool).
        QElapsedTimer t;
        t.start();
        qvn::productsByName(QStringLiteral("xyz"));
        std::printf("first search of 3 letters after adding 900000 products (starts folding them in): %.1f ms\n",
                    t.nsecsElapsed() / 1e6);
        qvn::NameIndexFolder::instance()->wait(3600 * 1000);
    }
    measure(1000000, rounds);
    if (!responder.shown().isEmpty())
        qFatal("unexpected messages: %lld", static_cast<long long>(responder.shown().size()));
    return 0;
}
