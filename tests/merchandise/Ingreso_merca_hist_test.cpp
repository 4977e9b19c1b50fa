/*
 * Tests the window that lists past stock intakes (lots) and deletes one of them. init seeds three
 * products and four lots, then deletes product 3 and empties product 2's stock. Each test builds
 * an Ingreso_merca_hist and reads its Adodc1 model and Grilla view directly through the two
 * helpers. The o1, o2 and o3 options drive the sort order. Deletion runs through belimino once the
 * responder knows how to answer the confirmation. The failure tests compare a database snapshot
 * taken before the click with one taken after it.
 */
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

#include "widgets/products.h"
#include "data/session.h"
#include "merchandise/Ingreso_merca_hist.h"
#include "merchandise/merchandise_test.h"
#include "support/stored_text.h"
#include "support/triggers.h"

using namespace qvn::test;

class IngresoMercaHistTest : public MerchandiseTest {
    Q_OBJECT
private:
    // Each model row becomes its first four cells joined by '|', e.g. "Arroz|50|45,5|01/12/2025".
    // Columns 4 and 5 are hidden in the grid and left out, so the expectations match what the user
    // sees.
    static QStringList listed(Ingreso_merca_hist &h)
    {
        QStringList out;
        for (int r = 0; r < h.Adodc1->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << h.Adodc1->index(r, c).data().toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Takes the first row whose first cell matches, so with the two Fideos lots the current order
    // decides which lot is selected. The grid's current index is what a later belimino click acts
    // on.
    static void selectLot(Ingreso_merca_hist &h, const QString &description)
    {
        for (int r = 0; r < h.Adodc1->rowCount(); ++r)
            if (h.Adodc1->index(r, 0).data().toString() == description) {
                h.Grilla->setCurrentIndex(h.Adodc1->index(r, 0));
                return;
            }
        QFAIL("lot not listed");
    }

private slots:
    void init()
    {
        start(2);   // the history speaks Spanish whatever the language
        // The user id ends up as vendedor_id in the deletion log, which deletesAnIntake expects as
        // "4".
        qvn::session().usuario_id = QStringLiteral("4");
        const int c = addCategory(QStringLiteral("Almacen"), 0);
        addProduct(1, QStringLiteral("Fideos"), 10, c, 0);
        addProduct(2, QStringLiteral("Arroz"), 10, c, 0);
        addProduct(3, QStringLiteral("Borrado"), 10, c, 0);
        // Costs are given in cents and listed in the shop's decimals: 100 shows as "1" and 4550 as
        // "45,5". Product 1 gets two lots of 20 and 10 units, the 30 that deletesAnIntake starts
        // from.
        QVERIFY(Insertolotes(QStringLiteral("1"), 0, qvn::Money::fromCents(100), QStringLiteral("01/01/2100"), 20, QStringLiteral("10/02/2026"), 0));
        QVERIFY(Insertolotes(QStringLiteral("2"), 0, qvn::Money::fromCents(4550), QStringLiteral("01/01/2100"), 50, QStringLiteral("01/12/2025"), 0));
        QVERIFY(Insertolotes(QStringLiteral("1"), 0, qvn::Money::fromCents(9900), QStringLiteral("01/01/2100"), 10, QStringLiteral("03/01/2026"), 0));
        QVERIFY(Insertolotes(QStringLiteral("3"), 0, qvn::Money::fromCents(100), QStringLiteral("01/01/2100"), 1, QStringLiteral("03/01/2026"), 0));
        // The lot of product 3 outlives its product, so the list must show it as "Producto
        // eliminado" rather than drop it.
        exec(QStringLiteral("DELETE FROM Productos WHERE Producto_ID = 3"));
        // A NULL stock lets deletesAnIntake check that taking 50 from it gives -50.
        exec(QStringLiteral("UPDATE Productos SET cant = NULL WHERE Producto_ID = 2"));
    }
    void cleanup() { finish(); }

    void listsInThreeOrders()
    {
        Ingreso_merca_hist h;
        QCOMPARE(h.windowTitle(), QStringLiteral("Carga Historica de Stock"));
        // o1 is the opening order, by purchase date: 01/12/2025, the two lots of 03/01/2026, then
        // 10/02/2026.
        QVERIFY(h.o1->isChecked());
        const QString arroz = QStringLiteral("Arroz|50|45,5|01/12/2025");
        const QString fideos10 = QStringLiteral("Fideos|10|99|03/01/2026");
        const QString fideos20 = QStringLiteral("Fideos|20|1|10/02/2026");
        const QString borrado = QStringLiteral("Producto eliminado|1|1|03/01/2026");   // the product was deleted
        QCOMPARE(listed(h), (QStringList{arroz, fideos10, borrado, fideos20}));
        // o3 orders by cost: 1, 1, 45,5, 99.
        h.o3->click();
        QCOMPARE(listed(h), (QStringList{fideos20, borrado, arroz, fideos10}));
        // o2 orders by quantity: 1, 10, 20, 50.
        h.o2->click();
        QCOMPARE(listed(h), (QStringList{borrado, fideos10, fideos20, arroz}));
        h.o1->click();
        QCOMPARE(listed(h), (QStringList{arroz, fideos10, borrado, fideos20}));
        QCOMPARE(h.Adodc1->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Fecha Compra"));
        // Columns 4 and 5 exist in the model but are hidden in the grid.
        QVERIFY(h.Grilla->isColumnHidden(4) && h.Grilla->isColumnHidden(5));
    }

    void deletesAnIntake()
    {
        Ingreso_merca_hist h;
        // Choosing o2 first lets the end of the test check that the option survives the reload,
        // even though the list comes back in date order.
        h.o2->click();
        selectLot(h, QStringLiteral("Arroz"));
        responder->answer(qvn::MsgAnswer::Yes);
        h.belimino->click();
        QCOMPARE(stockOf(2), -50.0);   // a Null stock counts as 0
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Lote_Producto WHERE producto_id = 2")).toInt(), 0);
        // The log row holds the session user, the kind 7, the lot's cost as stored with a dot
        // (45.5) and today's date at midnight.
        QCOMPARE(value(QStringLiteral("SELECT vendedor_id || '|' || tipo || '|' || monto || '|' || fecha FROM "
                                      "logs_vendedores"))
                     .toString(),
                 QStringLiteral("4|7|45.5|") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                     + QStringLiteral(" 00:00:00"));
        QCOMPARE(countRows(QStringLiteral("producto")), 4);   // the counter keeps the number
        // The highest remaining lot number is still 4 after the Arroz lot goes.
        QCOMPARE(maxLote(), std::optional<int>(4));
        // Two dialogs: the confirmation and then the success notice.
        QCOMPARE(responder->shown().size(), 2);
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Atencion"));
        QCOMPARE(responder->shown()[0].text, QStringLiteral("Esta seguro que desea ELIMINAR la compra seleccionada.? "
                                                            "Atencion esta eliminacion actualizara el Stock"));
        QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::Information);
        QCOMPARE(responder->shown()[1].title, QStringLiteral("D A T O S   A C T U A L I Z A D O S"));
        QCOMPARE(responder->shown()[1].text, QStringLiteral("La Eliminacion de la Carga de Stock ha sido exitosa."));
        // Back in date order, the option as it was.
        QCOMPARE(listed(h), (QStringList{"Fideos|10|99|03/01/2026", "Producto eliminado|1|1|03/01/2026",
                                         "Fideos|20|1|10/02/2026"}));
        QVERIFY(h.o2->isChecked());

        // In date order the first Fideos row is the 10-unit lot of 03/01/2026, so this deletion
        // takes 10 off product 1's 30.
        selectLot(h, QStringLiteral("Fideos"));
        responder->answer(qvn::MsgAnswer::Yes);
        h.belimino->click();
        QCOMPARE(stockOf(1), 20.0);   // 30 taken in, the lot of 10 taken back
    }

    void nothingHappens_data()
    {
        QTest::addColumn<bool>("empty");
        // The question is shown, answered No, and nothing else follows.
        QTest::newRow("answer No") << false;
        // Lote_Producto is emptied before the window opens, so the click finds nothing to delete
        // and shows no dialog at all.
        QTest::newRow("no intake listed") << true;
    }
    void nothingHappens()
    {
        QFETCH(bool, empty);
        if (empty)
            exec(QStringLiteral("DELETE FROM Lote_Producto"));
        Ingreso_merca_hist h;
        // Taken after the window is built, so only what the click does is compared.
        const QStringList before = snapshot();
        responder->answer(qvn::MsgAnswer::No);
        h.belimino->click();
        QCOMPARE(snapshot(), before);
        QCOMPARE(responder->shown().size(), empty ? 0 : 1);
    }

    void failedDeletionChangesNothing_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        // The database's refusal carries its reason.
        const QString refused = QStringLiteral("Error en la Funcion belimino_Click. Descripcion: no ") + refusalWords()
            + QStringLiteral(" Comunique el mensaje al Administrador");
        // The first two rows abort inside the deletion through a trigger. The third removes the
        // selected lot behind the window's back. Each must leave stock, lots and log as they were.
        QTest::newRow("log refused") << "CREATE TRIGGER refuse BEFORE INSERT ON logs_vendedores BEGIN SELECT "
                                        "RAISE(ABORT, 'no'); END"
                                     << refused;
        QTest::newRow("lot deletion refused") << "CREATE TRIGGER refuse BEFORE DELETE ON Lote_Producto BEGIN SELECT "
                                                 "RAISE(ABORT, 'no'); END"
                                              << refused;
        QTest::newRow("deleted by another till") << "DELETE FROM Lote_Producto WHERE producto_id = 2"
                                                 << "La compra seleccionada ya no existe: fue eliminada desde otro "
                                                    "puesto. La lista se actualizara.";
    }
    void failedDeletionChangesNothing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        Ingreso_merca_hist h;
        selectLot(h, QStringLiteral("Arroz"));
        // Runs after selectLot, so the window already lists and selects the Arroz lot that the sql
        // then blocks or removes.
        execTrigger(sql);
        const QStringList before = snapshot();
        const int lotsBefore = countRows(QStringLiteral("Lote_Producto"));
        responder->answer(qvn::MsgAnswer::Yes);
        h.belimino->click();
        // When the log insert is refused, the lot and stock changes must not persist either, so
        // the deletion's writes stand or fall together.
        QCOMPARE(snapshot(), before);
        QCOMPARE(countRows(QStringLiteral("Lote_Producto")), lotsBefore);
        // The question answered Yes, then the error box.
        QCOMPARE(responder->shown().size(), 2);
        QCOMPARE(responder->shown()[1].kind, QStringLiteral("error_box"));
        QCOMPARE(responder->shown()[1].text, message);
    }
};

QTEST_MAIN(IngresoMercaHistTest)
#include "Ingreso_merca_hist_test.moc"
