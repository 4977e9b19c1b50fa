/*
 * Checks that the merchandise menu items carga_merca and carga_stock are unusable and open nothing
 * for profile "2", and that for profile "1" each opens its window exactly once. A fresh database
 * gets one category before the shell is built. A Responder records every message box, so the test
 * can require that none was shown.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "merchandise/Agregar_Productos.h"
#include "merchandise/Ingreso_Merca.h"
#include "shell/Central.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

class MerchandiseMenuTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { endRun(); }

    void administratorOpensEachWindowOnceSellerNone()
    {
        Environment env;
        env.freshDatabase();
        exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Almacen', 0)"));
        endRun();
        Responder responder;
        Central c;
        c.show();
        c.habilitotodo(QStringLiteral("2"));
        for (const char *item : {"carga_merca", "carga_stock"}) {
            // Each item is checked as unusable before it is triggered, so the trigger must also do
            // nothing.
            QVERIFY(!c.isUsable(QString::fromLatin1(item)));
            c.menuItem(QString::fromLatin1(item))->trigger();
        }
        QVERIFY(c.mdiArea()->subWindowList().isEmpty());
        QVERIFY(!Agregar_Productos::instance() && !Ingreso_Merca::instance());

        c.habilitotodo(QStringLiteral("1"));
        c.menuItem(QStringLiteral("carga_merca"))->trigger();
        c.menuItem(QStringLiteral("carga_stock"))->trigger();
        // Triggering carga_merca a second time reuses its window: there are still two subwindows,
        // and that window becomes the active one.
        c.menuItem(QStringLiteral("carga_merca"))->trigger();
        QCOMPARE(c.mdiArea()->subWindowList().size(), 2);
        QVERIFY(Agregar_Productos::instance() && Agregar_Productos::instance()->isMaximized());
        QVERIFY(Ingreso_Merca::instance());
        QCOMPARE(c.mdiArea()->activeSubWindow(), Agregar_Productos::instance());
        QVERIFY(responder.shown().isEmpty());
        c.close();
    }
};

QTEST_MAIN(MerchandiseMenuTest)
#include "merchandise_menu_test.moc"
