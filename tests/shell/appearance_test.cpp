// The program's face: its own icon (not Qt's) on every window, and a quiet
// gradient behind the workspace's windows.
#include <QImage>
#include <QMdiArea>
#include <QTest>

#include "shell/Central.h"
#include "shell/appearance.h"
#include "support/fixture.h"
#include "support/responder.h"

class AppearanceTest : public QObject {
    Q_OBJECT
private slots:
    void ownIconAndQuietBackground()
    {
        qvn::test::Environment env;
        env.freshDatabase();
        qvn::test::endRun();
        qvn::test::Responder responder;
        Central central;

        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 32, 64, 256})
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // The tile's teal shows at its corner, the receipt's paper in its middle.
        const QImage picture = icon.pixmap(64, 64).toImage();
        QCOMPARE(picture.size(), QSize(64, 64));
        QVERIFY(qAbs(picture.pixelColor(8, 32).green() - 0x6f) < 24);
        QVERIFY(picture.pixelColor(32, 45).lightness() > 200);
        QCOMPARE(central.windowIcon().cacheKey(), icon.cacheKey());

        // The workspace behind the windows: light at the top, a little darker below.
        QMdiArea *area = central.mdiArea();
        area->resize(400, 300);
        QImage shot(area->size(), QImage::Format_RGB32);
        area->viewport()->render(&shot);
        const QColor top = shot.pixelColor(200, 2);
        const QColor bottom = shot.pixelColor(200, 297);
        QVERIFY2(top.lightness() > bottom.lightness(), qPrintable(top.name() + " " + bottom.name()));
        QVERIFY(bottom.lightness() > 150);
        qvn::test::endRun();
    }
};

QTEST_MAIN(AppearanceTest)
#include "appearance_test.moc"
