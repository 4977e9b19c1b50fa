// Speed of the sale window with a catalogue of 100,000 products:
//  - scan: from Enter in the code box to the line and the totals written;
//  - search: refreshing the product search list after one typed letter.
// Prints the median (and the 95th percentile) of each, in milliseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "data/Funciones.h"
#include "data/session.h"
#include "data/transaction.h"
#include "sale/buscaNombres.h"
#include "sale/dravel.h"
#include "support/fixture.h"
#include "support/responder.h"

namespace {

constexpr int kProducts = 100000;
constexpr qint64 kFirstCode = 7790000000000;

void fillCatalogue()
{
    static const char *const words[] = {"Aceite", "Arroz", "Fideos", "Ñoquis", "Leche", "Yerba", "Azúcar", "Café",
                                        "Galletitas", "Queso", "Jamón", "Pan", "Vino", "Cerveza", "Agua", "Jugo",
                                        "Detergente", "Jabón", "Champú", "Papel", "Harina", "Sal", "Té", "Mate"};
    static const char *const kinds[] = {"entero", "light", "x 500 g", "x 1 kg", "de girasol", "integral", "dulce",
                                        "en polvo", "clásico", "suave", "fuerte", "familiar"};
    QRandomGenerator random(42);
    for (int i = 0; i < 3; ++i)
        qvn::test::addCategory(QStringLiteral("Rubro %1").arg(i), i * 5);
    qvn::Transaction t;
    QSqlQuery q(qvn::g_db());
    q.prepare(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant, "
                             "codigo_alternativo, cant_promo, precio_promo) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"));
    for (int i = 0; i < kProducts; ++i) {
        const QString description = QStringLiteral("%1 %2 %3")
                                        .arg(QString::fromUtf8(words[random.bounded(24)]),
                                             QString::fromUtf8(kinds[random.bounded(12)]))
                                        .arg(i);
        q.addBindValue(kFirstCode + i);
        q.addBindValue(description);
        q.addBindValue(1 + random.bounded(100000) / 100.0);
        q.addBindValue(1 + random.bounded(3));
        q.addBindValue(random.bounded(200));
        q.addBindValue(i % 10 == 0 ? QVariant(qint64(100000 + i)) : QVariant(QMetaType::fromType<qint64>()));
        q.addBindValue(random.bounded(5000) / 100.0);
        q.exec();
    }
    t.commit();
}

struct Summary {
    double median;
    double p95;
};

Summary summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100]};
}

void report(const char *what, const std::vector<double> &ms)
{
    const Summary s = summarise(ms);
    std::printf("%-58s n=%5zu  median %7.3f ms  p95 %7.3f ms\n", what, ms.size(), s.median, s.p95);
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qvn::test::Environment env;
    env.freshDatabase();
    qvn::test::Responder responder;
    fillCatalogue();
    qvn::SessionState &session = qvn::session();
    session.lang = 1;
    session.cant_por = 5;
    session.conf_desc = 1;   // category discounts on: one more look-up per scan

    QMdiArea area;
    area.resize(1280, 900);
    area.show();
    auto *sale = new dravel;
    area.addSubWindow(sale);
    sale->showMaximized();
    QApplication::processEvents();

    // Scan: a sale of up to 40 lines, repeated; about one in four scans merges.
    QRandomGenerator random(7);
    std::vector<double> scans;
    QElapsedTimer timer;
    for (int i = 0; i < 4000; ++i) {
        if (sale->total_filas > 40)
            sale->reinicio_cuenta2();
        const qint64 code = kFirstCode + (random.bounded(4) == 0 ? random.bounded(10) : random.bounded(kProducts));
        QTest::keyClicks(sale->tcodigo, QString::number(code));
        timer.start();
        QTest::keyClick(sale->tcodigo, Qt::Key_Return);
        scans.push_back(timer.nsecsElapsed() / 1e6);
        QApplication::processEvents();
    }
    report("scan: Enter to line and totals", scans);
    if (!responder.shown().isEmpty())
        std::printf("unexpected messages: %lld\n", static_cast<long long>(responder.shown().size()));

    // Search: the last letter of each text is timed, with the grid painted.
    buscaNombres *search = buscaNombres::open();
    QApplication::processEvents();
    const auto timeLastLetter = [&](const QString &text, std::vector<double> &out) {
        search->tnom->clear();
        QApplication::processEvents();
        const QString start = text.left(text.size() - 1);
        for (QChar c : start)
            QTest::sendKeyEvent(QTest::Click, search->tnom, Qt::Key_A, QString(c), Qt::NoModifier);
        const QChar last = text.back();
        timer.start();
        QTest::sendKeyEvent(QTest::Click, search->tnom, Qt::Key_A, QString(last), Qt::NoModifier);
        search->Grilla->viewport()->repaint();
        out.push_back(timer.nsecsElapsed() / 1e6);
    };
    std::vector<double> first, narrowing, rare, none;
    const QStringList letters = {"a", "e", "ñ", "o", "q", "z", "á", "x"};
    for (int round = 0; round < 20; ++round) {
        for (const QString &l : letters)
            timeLastLetter(l, first);
        for (const QString &t : {QStringLiteral("ñoq"), QStringLiteral("aceit"), QStringLiteral("jamó"),
                                 QStringLiteral("CAFÉ")})
            timeLastLetter(t, narrowing);
        for (const QString &t : {QStringLiteral("9999"), QStringLiteral("quesO 123"), QStringLiteral("té fuerte 77")})
            timeLastLetter(t, rare);
        for (const QString &t : {QStringLiteral("zzq"), QStringLiteral("ñw")})
            timeLastLetter(t, none);
    }
    report("search: first letter (many matches)", first);
    report("search: letter that narrows a word (ñoq, aceit, ...)", narrowing);
    report("search: letter leaving a few matches (full scan)", rare);
    report("search: letter leaving no match (full scan)", none);
    delete search;
    return 0;
}
