// The sale window after a few scans looks the same, pixel for pixel, under
// the program's quick style as under the plain style, and after its own
// partial repaints as painted from scratch.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <memory>

#include "data/session.h"
#include "platform/quick_paint_style.h"
#include "sale/dravel.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "support/sale_window.h"
#include "support/screen_pixels.h"

using namespace qvn::test;

class DravelLookTest : public QObject {
    Q_OBJECT
private slots:
    void sameUnderTheQuickStyle()
    {
        Environment env;
        env.freshDatabase();
        Responder responder;
        qvn::SessionState &s = qvn::session();
        s = qvn::SessionState();
        s.lang = 1;
        s.cant_por = 5;
        s.conf_desc = 1;
        const int category = addCategory(QStringLiteral("Bebidas"), 10);
        for (int i = 0; i < 40; ++i)
            addProduct(7790000 + i, QStringLiteral("Producto %1").arg(i), 10.5 + i, category, 50);
        QMdiArea *area = nullptr;
        dravel *w = openSaleWindow(area);
        QVERIFY(w);
        std::unique_ptr<QMdiArea> owner(area);
        QImage plain[2], quick[2];
        for (int i = 0; i < 40; ++i) {
            scan(w, QString::number(7790000 + i));
            shownOnScreen(*area);   // painted line by line, at a cashier's pace
        }
        w->tcodigo->setFocus();
        plain[0] = shownOnScreen(*area);
        plain[1] = paintedFromScratch(*area);
        QCOMPARE(plain[0], plain[1]);

        QApplication::setStyle(new qvn::QuickPaintStyle);
        w->reinicio_cuenta2();
        shownOnScreen(*area);
        for (int i = 0; i < 40; ++i) {
            scan(w, QString::number(7790000 + i));
            shownOnScreen(*area);   // painted line by line, at a cashier's pace
        }
        w->tcodigo->setFocus();   // the same focus in both pictures
        quick[0] = shownOnScreen(*area);
        quick[1] = paintedFromScratch(*area);
        QCOMPARE(quick[0], quick[1]);
        QCOMPARE(quick[0], plain[0]);
        QVERIFY(responder.shown().isEmpty());
    }
};

QTEST_MAIN(DravelLookTest)
#include "dravel_look_test.moc"
