// The sales list, the cash-close totals and the invoice open from their
// menu items, each a fresh modal window with its caption.
#include <QAction>
#include <QDialog>
#include <QTest>

#include "db/connection.h"
#include "shell/Central.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

class ReportMenusTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the menu item's name, the window kind the responder must record and that
    // window's caption.
    void opensFromItsMenuItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("sales list") << "listventa" << "ListadoVentas" << "QVN. - Listado de Ventas. ";
        QTest::newRow("cash-close totals") << "info_cierre_caja" << "Totalizadoras_Grilla"
                                           << "Consultas por Cierres de Caja";
        QTest::newRow("invoice") << "impFact" << "pago2_factura" << "Impresion de Ticket";
    }
    void opensFromItsMenuItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        // The database is created fresh and then closed, so Central starts with no open
        // connection.
        Environment env;
        env.freshDatabase();
        qvn::closeDatabase();
        Responder responder;
        Central central;
        // habilitotodo("1") runs before the isUsable check, which must then find the item usable
        // before it is triggered.
        central.habilitotodo(QStringLiteral("1"));
        central.show();
        QVERIFY(central.isUsable(item));
        bool modal = false;
        // The handler runs when the window is shown. It records modality at that moment and
        // returns Rejected, so the modal loop ends and the test goes on.
        responder.then([&modal](QDialog &d) {
            modal = d.isModal();
            return int(QDialog::Rejected);
        });
        central.menuItem(item)->trigger();
        // Exactly one window opens, and its kind and title must match the row.
        QCOMPARE(responder.shown().size(), 1);
        QCOMPARE(responder.shown().first().kind, window);
        QCOMPARE(responder.shown().first().title, caption);
        QVERIFY(modal);
    }
};

QTEST_MAIN(ReportMenusTest)
#include "report_menus_test.moc"
