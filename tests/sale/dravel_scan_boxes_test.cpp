// A scan that adds a line leaves the product boxes as they were (empty), and
// the line is built from the product looked up; when adding fails after the
// look-up, the boxes show that product behind the message, as they always
// have.
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

#include "data/session.h"
#include "sale/dravel.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "support/sale_window.h"
#include "support/window_test.h"

using namespace qvn::test;

namespace {

const qint64 kCola = 7790001;
const qint64 kAlternative = 555;

}  // namespace

class DravelScanBoxesTest : public WindowTest {
    Q_OBJECT
private:
    dravel *w = nullptr;

    QStringList boxes() const
    {
        return {w->tcodigo->text(), w->tproducto->text(), w->tpreciou->text(), w->tpreciot->text(),
                w->tstock->text()};
    }

private slots:
    void init()
    {
        start(1);
        qvn::session().cant_por = 5;
        addProduct(kCola, QStringLiteral("Cola"), 10, addCategory(QStringLiteral("Bebidas"), 10), 50, 6, kAlternative);
        w = openSaleWindow(area);
        QVERIFY(w);
    }
    void cleanup() { finish(); }

    void scanLeavesTheBoxesEmpty()
    {
        scan(w, QString::number(kAlternative));
        QCOMPARE(gridLine(w->Grilla, 1),
                 (QStringList{QString::number(kCola), QStringLiteral("Cola"), QStringLiteral("1"), QStringLiteral("10"),
                              QStringLiteral("0"), QStringLiteral("10")}));
        QCOMPARE(boxes(), QStringList(5));
        QVERIFY(responder->shown().isEmpty());
    }

    void failedAddShowsTheProductBehindTheMessage()
    {
        w->tcant->setText(QStringLiteral("32767"));
        scan(w, QString::number(kCola));
        QCOMPARE(gridLine(w->Grilla, 1)[2], QStringLiteral("32767"));
        w->tcant->setText(QStringLiteral("1"));
        QStringList behind;
        responder->then([&](QDialog &) {
            behind = boxes();
            return 0;
        });
        scan(w, QString::number(kAlternative));
        QCOMPARE(responder->shownOf(QStringLiteral("error_box")).size(), 1);
        QVERIFY(responder->shown().first().text.contains(QStringLiteral("fuera de rango")));
        QCOMPARE(behind, (QStringList{QString::number(kCola), QStringLiteral("Cola"), QStringLiteral("10"),
                                      QStringLiteral("10"), QStringLiteral("50")}));
        QCOMPARE(boxes(), QStringList(5));
        QCOMPARE(gridLine(w->Grilla, 1)[2], QStringLiteral("32767"));
        QCOMPARE(w->total_filas, 2);
    }
};

QTEST_MAIN(DravelScanBoxesTest)
#include "dravel_scan_boxes_test.moc"
