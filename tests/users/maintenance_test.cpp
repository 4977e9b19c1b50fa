// The three maintenance operations of the advanced configuration on a shop
// with rows in every table: what each empties and keeps, its log row, and
// a failure anywhere leaving every table as it was.
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

#include "data/Funciones.h"
#include "db/errors.h"
#include "widgets/venta.h"
#include "platform/regional.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/stored_text.h"
#include "support/ticket_rows.h"
#include "support/triggers.h"
#include "user_windows.h"
#include "users/Configurator.h"

using namespace qvn::test;

namespace {

// These are the 26 tables whose counts and full contents the tests snapshot.
// aFullShopHasRowsInEveryTable checks that the fixture fills all of them.
const QStringList kTables = {
    "Productos", "Rubros", "producto", "Lote_Producto", "Lote_Producto_historico", "Proveedores", "Usuarios",
    "Perfiles", "vendedor", "ventas", "ventas_historico", "Pedido", "Pedido_historico", "Anulados", "facturas",
    "tipo_imp", "temp_factura", "Totalizadora_Cierre", "Cierre_Caja_Historial", "logs_vendedores", "tipo_login",
    "config", "datosEmpresa", "reporte_producto_dia", "Reporte_Totalizadora_Cierre", "reporte_cierre_final"};

using Counts = QMap<QString, int>;

Counts counts()
{
    Counts out;
    // Counts every table in the list into a map keyed by table name, so two snapshots compare in
    // one QCOMPARE.
    for (const QString &t : kTables)
        out[t] = countRows(t);
    return out;
}

// Every row of every table, and the number counters.
QStringList everything()
{
    QStringList out;
    // The counters query is wrapped as an aliased subquery and sorted by name inside it. That way
    // it fits the same "SELECT * FROM %1" template as the real tables.
    const QString counters =
        QStringLiteral("(SELECT name, seq FROM %1 ORDER BY name) AS counters").arg(countersTable());
    for (const QString &t : kTables + QStringList{counters}) {
        // Real tables are ordered by rowid for a stable comparison. The subquery has no rowid, so
        // it gets no ORDER BY.
        const QString order = t == counters ? QString() : QStringLiteral(" ORDER BY rowid");
        QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT * FROM %1%2").arg(t, order));
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            out << t + ':' + cells.join('|');
        }
    }
    return out;
}

// A shop that has worked for a while: rows in all 26 tables.
int fillShop()
{
    // The returned seller id is used for every row below and as the session's user in init.
    const int ana = addGroceryShop();
    // The highest ticket printed here is 12. ticketNumbersGoOnAfterTheReset expects the next sale
    // to get 13, even after the movement tables are emptied.
    addTicket(false, 12, 40, ana, "2026-12-01 10:15:00", {{kBread, 2, 5, 5, 0}, {kMilk, 1, 6, 6, 0}});
    addTicket(true, 7, 30, ana, "2026-11-30 18:40:05", {{kMilk, 3, 6, 6, 0}});
    exec("INSERT INTO producto (producto_id) VALUES (?), (?)", {kBread, kMilk});
    exec("INSERT INTO Lote_Producto VALUES (1, ?, 3, 10, '2100-01-01 00:00:00', '2026-11-01 00:00:00', 1), "
         "(2, ?, 4, 5, '2100-01-01 00:00:00', '2026-11-01 00:00:00', 1)",
         {kBread, kMilk});
    exec("INSERT INTO Lote_Producto_historico VALUES (1, ?, 3, 10, '2100-01-01 00:00:00', 8, "
         "'2026-11-01 00:00:00')", {kBread});
    exec("INSERT INTO Proveedores (proveedor_nombre, activo) VALUES ('Molino SA', 'Si')");
    exec("INSERT INTO vendedor (Nombre, Apellido) VALUES ('Ana', 'Paz')");
    exec("INSERT INTO Anulados (producto_id, vendedor_id, fecha_venta, cantidad, monto, venta_id, "
         "fecha_anulacion, motivo) VALUES (?, ?, '2026-11-29 10:00:00', 1, 5, 3, '2026-11-29 11:00:00', 'error')",
         {kBread, ana});
    exec("INSERT INTO facturas VALUES (12, 1, '000012', 'Cliente', 'Calle 1', '')");
    exec("INSERT INTO temp_factura VALUES (12, ?, '2026-12-01 10:15:00', 16, ?, 2, 5, 5)", {ana, kBread});
    exec("INSERT INTO Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) "
         "VALUES (?, 1, 18, '2026-11-30 20:00:00')", {ana});
    exec("INSERT INTO Cierre_Caja_Historial VALUES (0, ?, 18, 3, '2026-11-30 20:00:00')", {ana});
    // Five log rows of types 1 to 5. After "Vaciar_BD", only types 4 and 5 remain, plus the new
    // type 4 row, which gives "4,5,4" and a count of 3. The other two operations just add one row
    // each, giving 6.
    for (int tipo = 1; tipo <= 5; ++tipo)
        exec("INSERT INTO logs_vendedores VALUES (?, '2026-11-30 00:00:00', '20:00', ?, 0)", {ana, tipo});
    exec("INSERT INTO reporte_producto_dia VALUES (?, 3, 18)", {kMilk});
    exec("INSERT INTO Reporte_Totalizadora_Cierre VALUES (?, 1, 18, '2026-11-30 20:00:00')", {ana});
    exec("INSERT INTO reporte_cierre_final VALUES ('1', 'Almacen', 18, '', 0, 18)");
    return ana;
}

}  // namespace

class MaintenanceTest : public QObject, public UserWindowTest<> {
    Q_OBJECT

    int ana = 0;

    // Presses the operation's button in the window and answers its question.
    void run(const QString &button, qvn::MsgAnswer answer)
    {
        // The window lives on the stack and is destroyed when run returns, so every operation uses
        // a fresh window.
        Configurator window;
        window.show();
        responder->answer(answer);
        // The button is found by object name, which is the value of each data row's button column.
        QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);
    }

private slots:
    void init()
    {
        start();
        // Every test starts from the filled shop. init runs again for each data row, so earlier
        // operations never carry over.
        ana = fillShop();
        // An administrator intervening in ana's session: the log carries ana's number.
        qvn::session().usuario_id = QString::number(ana);
    }

    void cleanup() { stop(); }

    void aFullShopHasRowsInEveryTable()
    {
        // Guards the list itself: dropping a table from kTables would silently shrink every
        // snapshot.
        QCOMPARE(kTables.size(), 26);
        const Counts c = counts();
        for (const QString &t : kTables)
            QVERIFY2(c[t] > 0, qPrintable(t));
    }

    void operations_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("done");
        QTest::addColumn<int>("logType");
        // Tables left out of this map must keep their current counts.
        QTest::addColumn<Counts>("changed");   // tables whose count changes, with the count after
        QTest::newRow("every product deleted")
            << "eliminar_prod" << "¿Atencion esta seguro de Eliminar todos los Productos de la Base de Datos?"
            << "Se han eliminado todos los productos de la Base de Datos" << 5
            << Counts{{"Productos", 0}, {"logs_vendedores", 6}};
        QTest::newRow("every stock to zero")
            << "Vaciar_Mercaderia"
            << "¿Atencion esta seguro de Vaciar la Mercaderia Actual y dejar todos los Lotes en Cero (0)?"
            << "Se han Vaciado todos los lotes de mercaderia en cero" << 6 << Counts{{"logs_vendedores", 6}};
        QTest::newRow("movement tables emptied")
            << "Vaciar_BD" << "¿Atencion esta seguro de Vaciar la Base de Datos y Borrar TODA la informacion?"
            << "Se han eliminado toda la Base de Datos" << 4
            << Counts{{"ventas", 0},           {"ventas_historico", 0},          {"Lote_Producto", 0},
                      {"Lote_Producto_historico", 0}, {"Pedido", 1},             {"Pedido_historico", 0},
                      {"Totalizadora_Cierre", 0},     {"Anulados", 0},           {"logs_vendedores", 3},
                      {"Cierre_Caja_Historial", 0},   {"Reporte_Totalizadora_Cierre", 0},
                      {"producto", 0},                {"facturas", 0},           {"reporte_producto_dia", 0}};
    }
    void operations()
    {
        QFETCH(QString, button);
        QFETCH(QString, question);
        QFETCH(QString, done);
        QFETCH(int, logType);
        QFETCH(Counts, changed);
        // Expected counts start from the current ones and overwrite only the listed tables, so any
        // unexpected change elsewhere fails the comparison.
        Counts expected = counts();
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            expected[it.key()] = it.value();
        // Lots are captured before the operation, because zeroing stock must clear Productos.cant
        // while leaving Lote_Producto quantities untouched.
        const QStringList lotsBefore = QStringList{}
            << joinedRows("SELECT lote_id, cantidad_lote FROM Lote_Producto ORDER BY rowid");
        // Both the start time and the time after the run are accepted for the log's hour text.
        // This covers a minute boundary crossed while the operation runs.
        const QDateTime started = QDateTime::currentDateTime();
        run(button, qvn::MsgAnswer::Yes);

        QCOMPARE(responder->texts(), (QStringList{question, done}));
        QCOMPARE(responder->shown()[0].title, QStringLiteral("A T E N C I O N"));
        QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::Critical);
        QCOMPARE(responder->shown()[1].title, QStringLiteral("Configuracion del Sistema"));
        QCOMPARE(counts(), expected);

        QSqlQuery log = qvn::Statement::run("SELECT vendedor_id, fecha, hora, tipo, monto FROM logs_vendedores "
                                      "ORDER BY rowid DESC LIMIT 1");
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toInt(), ana);
        // The date column holds the day's start for the date the run began.
        QCOMPARE(log.value(1).toString(), qvn::dbDayStart(started.date()));
        QVERIFY(log.value(2).toString() == qvn::timeText(started.time())
                || log.value(2).toString() == qvn::timeText(QTime::currentTime()));
        QCOMPARE(log.value(3).toInt(), logType);
        // The maintenance operations log an amount of 0.
        QCOMPARE(log.value(4).toDouble(), 0.0);

        if (button == "Vaciar_Mercaderia") {
            QCOMPARE(value("SELECT count(*) FROM Productos WHERE cant <> 0").toInt(), 0);
            QCOMPARE(QStringList{joinedRows("SELECT lote_id, cantidad_lote FROM Lote_Producto ORDER BY rowid")},
                     lotsBefore);
        }
        if (button == "Vaciar_BD") {
            // After the movement tables are emptied, Pedido holds exactly one placeholder line,
            // reading "0,1,0". That is the Pedido count of 1 in the data row.
            QCOMPARE(value("SELECT Pedido_ID || ',' || Producto_ID || ',' || Lote_ID FROM Pedido").toString(),
                     QStringLiteral("0,1,0"));
            QCOMPARE(joinedRows("SELECT tipo FROM logs_vendedores ORDER BY rowid"),
                     QStringLiteral("4,5,4"));
        }
    }

    void answeringNoChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("products") << "eliminar_prod";
        QTest::newRow("stock") << "Vaciar_Mercaderia";
        QTest::newRow("movements") << "Vaciar_BD";
    }
    void answeringNoChangesNothing()
    {
        QFETCH(QString, button);
        const QStringList before = everything();
        // Answering No shows only the question, and every row and number counter must stay
        // identical.
        run(button, qvn::MsgAnswer::No);
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(everything(), before);
    }

    // A statement that fails anywhere, the log row included: one error, no
    // success, every table as it was.
    void aFailureLeavesEveryTableAsItWas_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("trigger");
        // Each row aborts one stage of an operation, so a rollback is checked at the first
        // statement, a middle one, the placeholder insert and the final log row.
        const QString raise = " BEGIN SELECT RAISE(ABORT, 'falla forzada'); END";
        const QString log = "BEFORE INSERT ON logs_vendedores";
        QTest::newRow("products: the delete") << "eliminar_prod" << "BEFORE DELETE ON Productos" + raise;
        QTest::newRow("products: the log row") << "eliminar_prod" << log + raise;
        QTest::newRow("stock: the update") << "Vaciar_Mercaderia" << "BEFORE UPDATE ON Productos" + raise;
        QTest::newRow("stock: the log row") << "Vaciar_Mercaderia" << log + raise;
        QTest::newRow("movements: first table") << "Vaciar_BD" << "BEFORE DELETE ON ventas" + raise;
        QTest::newRow("movements: invoices") << "Vaciar_BD" << "BEFORE DELETE ON facturas" + raise;
        QTest::newRow("movements: placeholder line") << "Vaciar_BD" << "BEFORE INSERT ON Pedido" + raise;
        QTest::newRow("movements: the log row") << "Vaciar_BD" << log + raise;
    }
    void aFailureLeavesEveryTableAsItWas()
    {
        QFETCH(QString, button);
        QFETCH(QString, trigger);
        // One trigger per row; init rebuilds the database, so earlier rows' triggers do not
        // remain.
        execTrigger("CREATE TRIGGER forced " + trigger);
        const QStringList before = everything();
        run(button, qvn::MsgAnswer::Yes);
        // The question and then one error, with no success message in between or after.
        QCOMPARE(responder->shown().size(), 2);
        QCOMPARE(responder->shown()[1].kind, QStringLiteral("error_box"));
        QVERIFY(responder->shown()[1].text.contains("falla forzada"));
        // The comparison covers every table and the number counters, so the whole operation must
        // be undone, not just the failing statement.
        QCOMPARE(everything(), before);
    }

    // Numbers go on after the movement tables were emptied: ticket numbers
    // never repeat one already printed.
    void ticketNumbersGoOnAfterTheReset()
    {
        run("Vaciar_BD", qvn::MsgAnswer::Yes);
        const qvn::Result<qvn::StoredSale> sale = qvn::storeSale(
            {qvn::SaleLineValues{kBread, QStringLiteral("Pan"), 1, qvn::Money::fromCents(500), qvn::Money::fromCents(500)}}, QString::number(ana));
        QVERIFY2(sale.ok(), qPrintable(sale.failure));
        // The ticket number continues from the highest printed ticket, 12, to 13. The order number
        // starts again at 1.
        QCOMPARE(sale->ticket, qint64(13));
        QCOMPARE(sale->order, qint64(1));
        // Pedido now holds the placeholder line from the reset plus the line of the new sale.
        QCOMPARE(countRows("Pedido"), 2);   // the placeholder and the new line
    }
};

QTEST_MAIN(MaintenanceTest)
#include "maintenance_test.moc"
