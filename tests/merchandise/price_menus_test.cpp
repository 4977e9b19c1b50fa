// The configuration menu's items for suppliers, the mass price change and
// the barcode labels open their windows for an administrator.
#include <QAction>
#include <QTest>

#include "db/connection.h"
#include "db/errors.h"
#include "shell/Central.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

class PriceMenusTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Database errors are routed to error_box, so a failure while a window opens is shown as a
        // box and not silently dropped.
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
    }

    void opens_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        // Each row pairs a menu item with the window class the Responder reports and the title
        // that window must carry.
        QTest::newRow("prove") << "prove" << "Proveedores" << "Carga de Proveedores";
        QTest::newRow("maumento_precios") << "maumento_precios" << "Aumento_Precios"
                                          << "AUMENTO DE PRECIOS MASIVOS POR PORCENTAJE %";
        QTest::newRow("mgcb") << "mgcb" << "BarCodeGen" << "Generador de Codigo de Barras";
    }
    void opens()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, title);
        Environment env;
        env.freshDatabase();
        qvn::closeDatabase();
        Responder responder;
        Central central;
        // Profile "1" enables the configuration items. Exactly one window of the row's class must
        // then be shown, with the row's title.
        central.habilitotodo(QStringLiteral("1"));
        QVERIFY(central.isUsable(item));
        central.menuItem(item)->trigger();
        const auto shown = responder.shownOf(window);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, title);
        // endRun closes each row's run inside the test, since every row builds its own environment
        // and shell.
        endRun();
    }

    void notForSellers()
    {
        Environment env;
        env.freshDatabase();
        qvn::closeDatabase();
        Responder responder;
        Central central;
        // Profile "2" must leave all three items unusable, and the failing item's name is given as
        // the failure message.
        central.habilitotodo(QStringLiteral("2"));
        for (const char *item : {"prove", "maumento_precios", "mgcb"})
            QVERIFY2(!central.isUsable(QString::fromLatin1(item)), item);
        endRun();
    }
};

QTEST_MAIN(PriceMenusTest)
#include "price_menus_test.moc"
