/*
 * Checks that the administrator's windows close when the seller's menus come back. This happens
 * when a seller logs in through habilitotodo("2"), or when an intervention ends through
 * habilitotodoPERF("2"). Three windows are opened from the menus as profile "1". Afterwards, the
 * product-entry windows must be gone, and the stock listing stays only if "ver_stock" is still
 * usable.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "merchandise/Agregar_Productos.h"
#include "merchandise/Ingreso_Merca.h"
#include "reports/listado_productos.h"
#include "shell/Central.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

// The administrator's workspace windows never stay in a seller's hands.
class SessionWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { endRun(); }

    void administratorWindowsCloseWhenTheSellersMenusReturn_data()
    {
        QTest::addColumn<bool>("intervention");
        QTest::newRow("a seller logs in") << false;
        QTest::newRow("the intervention ends") << true;
    }
    void administratorWindowsCloseWhenTheSellersMenusReturn()
    {
        QFETCH(bool, intervention);
        Environment env;
        env.freshDatabase();
        exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Almacen', 0)"));
        endRun();
        Responder responder;
        Central c;
        c.show();
        // Profile "1" gets every menu, so all three items can be triggered.
        c.habilitotodo(QStringLiteral("1"));
        for (const char *item : {"carga_merca", "carga_stock", "ver_stock"})
            c.menuItem(QString::fromLatin1(item))->trigger();
        QCOMPARE(c.mdiArea()->subWindowList().size(), 3);

        // The same administrator again keeps everything open.
        c.habilitotodo(QStringLiteral("1"));
        QCOMPARE(c.mdiArea()->subWindowList().size(), 3);

        if (intervention)
            c.habilitotodoPERF(QStringLiteral("2"));
        else
            c.habilitotodo(QStringLiteral("2"));
        // Polled with QTRY because the windows may close on a later event-loop pass rather than at
        // once.
        QTRY_VERIFY(!Agregar_Productos::instance() && !Ingreso_Merca::instance());
        QCOMPARE(bool(listado_productos::instance()), c.isUsable(QStringLiteral("ver_stock")));
        c.close();
    }
};

QTEST_MAIN(SessionWindowsTest)
#include "session_windows_test.moc"
