// A scan that adds a line leaves the product boxes as they were (empty), and
// the line is built from the product looked up; when adding fails after the
// look-up, the boxes show that product behind the message, as they always
// have. A long name in the product box shows its beginning.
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
const qint64 kOil = 7790004;
const QString kLongName = QStringLiteral(
    "Aceite de girasol alto oleico botella familiar 1,5 litros Marca Premium Seleccion");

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
        const qint64 drinks = addCategory(QStringLiteral("Bebidas"), 10);
        addProduct(kCola, QStringLiteral("Cola"), 10, drinks, 50, 6, kAlternative);
        addProduct(kOil, kLongName, 5.25, drinks, 12);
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

    // The box is narrower than the name: its start is what the seller reads
    // (a line edit shows the part around its cursor).
    void longNameShowsItsBeginning()
    {
        QTest::keyClick(w->tcodigo, Qt::Key_F2);
        QVERIFY(dravel::isOn(w->bbuscar));
        scan(w, QString::number(kOil));
        QCOMPARE(w->tproducto->text(), kLongName);
        QVERIFY(w->tproducto->fontMetrics().horizontalAdvance(kLongName) > w->tproducto->width());
        QCOMPARE(w->tproducto->cursorPosition(), 0);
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
