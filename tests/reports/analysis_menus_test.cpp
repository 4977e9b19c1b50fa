// The profit, employee and stock-tracking windows open from their menu
// items, each a fresh modal window.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QTest>

#include "db/connection.h"
#include "shell/Central.h"
#include "shell/Login_Mod.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

// Each row opens one analysis window from the main window's menu and checks its kind, caption,
// modality and seller list.
class AnalysisMenusTest : public QObject {
    Q_OBJECT
private slots:
    void opensFromItsMenuItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstSeller");
        QTest::newRow("profit") << "listado" << "Reporte_Ventas_Bruto" << "Listado Total de Ventas" << "Seleccione";
        QTest::newRow("employees") << "info_emple" << "Informe_Empleados" << "Informe de Empleados" << "Todos";
        QTest::newRow("stock tracking") << "seg" << "Informe_Seg_Stock" << "Informe de Seguimiento de Stock"
                                        << "Todos";
    }
    void opensFromItsMenuItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, firstSeller);
        // A new database gets one extra user and is closed again, so Central starts with no
        // connection left open by the seeding.
        Environment env;
        env.freshDatabase();
        addUser(QStringLiteral("ana"), QStringLiteral("ana"), 2, QStringLiteral("Ana Paz"));
        qvn::closeDatabase();
        Responder responder;
        Central central;
        central.usuario_id = QStringLiteral("1");
        // User 1 with everything enabled, so isUsable holds for each of the three items.
        central.habilitotodo(QStringLiteral("1"));
        central.show();
        QVERIFY(central.isUsable(item));
        QStringList sellers;
        bool modal = false;
        // The responder handles the window when it is shown. It records modality and every cvend
        // entry, then rejects the window so trigger returns.
        responder.then([&](QDialog &d) {
            modal = d.isModal();
            if (auto *c = d.findChild<QComboBox *>(QStringLiteral("cvend")))
                for (int i = 0; i < c->count(); ++i)
                    sellers << c->itemText(i);
            return int(QDialog::Rejected);
        });
        central.menuItem(item)->trigger();
        QCOMPARE(responder.shown().size(), 1);
        QCOMPARE(responder.shown().first().kind, window);
        QCOMPARE(responder.shown().first().title, caption);
        QVERIFY(modal);
        // After the first entry come the administrator and the seeded Ana Paz, so both users in
        // the database are listed.
        QCOMPARE(sellers, (QStringList{firstSeller, "Administrador", "Ana Paz"}));
        // Clearing the stored database path keeps the next data row from starting with this row's
        // path.
        g_ruta_bd().clear();
    }
};

QTEST_MAIN(AnalysisMenusTest)
#include "analysis_menus_test.moc"
