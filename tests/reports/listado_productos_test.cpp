// The product list ("Ver Stock"): what it lists when it opens, the filter by
// category, the orders, the count past 256 rows, the print and a missing
// report, all driven through the window's own controls.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "db/connection.h"
#include "db/errors.h"
#include "reports/listado_productos.h"
#include "reports/report_grid.h"
#include "shell/Central.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/report_capture.h"
#include "support/report_window_driver.h"
#include "support/responder.h"

using namespace qvn::test;

class ListadoProductosTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> m_env;
    std::unique_ptr<Responder> m_responder;
    QPointer<listado_productos> m_window;
    std::unique_ptr<QMdiArea> m_area;
    int m_almacen = 0, m_bebidas = 0, m_vacio = 0;

    // Builds a fresh 1100x700 MDI area for each call and opens the list in it. Tests call this
    // only after seeding, so everything added before it is in the first listing, as the 300 extra
    // products in the count test are.
    void open()
    {
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(1100, 700);
        m_area->show();
        m_window = listado_productos::open(m_area.get());
    }

private slots:
    void initTestCase()
    {
        // Sends failures reported through qvn to error_box::mostrar, so they reach the Responder,
        // which the missing-report and failed-refresh tests read back.
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
    }

    void init()
    {
        m_env = std::make_unique<Environment>();
        // Each test starts from an empty database, so the ids and rows below are the only data
        // unless a test adds more.
        m_env->freshDatabase();
        m_responder = std::make_unique<Responder>();
        // The apostrophe makes the category filter run with a quote in its value; a filter built
        // by pasting the text into SQL would fail here.
        m_almacen = addCategory(QStringLiteral("Almacen D'Angelo"), 0);
        m_bebidas = addCategory(QStringLiteral("bebidas"), 0);
        m_vacio = addCategory(QStringLiteral("Vacio"), 0);
        addProduct(7790001000012, QStringLiteral("Pan"), 5, m_almacen, 10);
        addProduct(7790001000029, QStringLiteral("leche"), 6.5, m_almacen, 3);
        // The large price checks the decimal comma and the decimals shown: "1234567,5" in the grid
        // and "1234567,50" in the printed report.
        addProduct(7790002000011, QStringLiteral("Agua"), 1234567.5, m_bebidas, 40);
        // Stock 0 puts Yerba first when the list is ordered by stock, ascending.
        addProduct(7790002000028, QStringLiteral("Yerba"), 9, m_bebidas, 0);
        // Its price of 1.125 is shown rounded to "1,13" in both the grid and the report.
        addProduct(7790003000010, QStringLiteral("Huerfano"), 1.125, 99, 1);   // its category does not exist
    }

    void cleanup()
    {
        // Deletes the window before the area that holds it. The QPointer is null in tests that
        // never opened one, such as the menu test, and deleting null does nothing.
        delete m_window;
        m_area.reset();
        m_responder.reset();
        m_env.reset();
    }

    // Every product, one whose category does not exist under "Sin Rubro";
    // prices to the cent.
    void opensListingEveryProductAndItsCount()
    {
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Listado de Productos"));
        // The count includes the product whose category does not exist, so the opening listing
        // does not drop it.
        QCOMPARE(m_window->ltotal->text(), QStringLiteral("5"));
        // Column 1 holds the description. Lowercase "leche" sorts between "Huerfano" and "Pan", so
        // the expected order ignores case.
        QCOMPARE(gridColumn(m_window->DataGrid1, 1), (QStringList{"Agua", "Huerfano", "leche", "Pan", "Yerba"}));
        QCOMPARE(m_window->DataGrid1->text(0, 2), QStringLiteral("1234567,5"));
        QCOMPARE(m_window->DataGrid1->text(0, 4), QStringLiteral("bebidas"));
        // Row 1 is Huerfano, so 1.125 is shown to two decimals and rounded up.
        QCOMPARE(m_window->DataGrid1->text(1, 2), QStringLiteral("1,13"));
        QCOMPARE(m_window->DataGrid1->text(1, 4), QStringLiteral("Sin Rubro"));
        QCOMPARE(m_window->cRubro->currentText(), QStringLiteral("Todos"));
        QCOMPARE(m_window->c_orden->currentText(), QStringLiteral("Asc"));
        QVERIFY(m_window->Option1->isChecked());
        // Opening again returns the window already open instead of making a second one.
        QCOMPARE(listado_productos::open(m_area.get()), m_window.data());   // one at a time
        QCOMPARE(m_area->subWindowList().size(), 1);
    }

    // Each row gives a category to pick, the object name of an order radio button, a direction,
    // and the descriptions expected in the grid after Ejecutar.
    void ordersAndFilters_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QStringList>("descriptions");
        QTest::newRow("product asc") << "Todos" << "Option1" << "Asc"
                                     << QStringList{"Agua", "Huerfano", "leche", "Pan", "Yerba"};
        QTest::newRow("product desc") << "Todos" << "Option1" << "Desc"
                                      << QStringList{"Yerba", "Pan", "leche", "Huerfano", "Agua"};
        // The direction applies to the product within each category; "Sin
        // Rubro" sorts by its name among the others.
        QTest::newRow("category desc") << "Todos" << "Option2" << "Desc"
                                       << QStringList{"Pan", "leche", "Yerba", "Agua", "Huerfano"};
        // Code descending, traced on the barcodes: 7790003000010 Huerfano, 7790002000028 Yerba,
        // 7790002000011 Agua, 7790001000029 leche, 7790001000012 Pan.
        QTest::newRow("code desc") << "Todos" << "Option3" << "Desc"
                                   << QStringList{"Huerfano", "Yerba", "Agua", "leche", "Pan"};
        // Stock ascending: Yerba 0, Huerfano 1, leche 3, Pan 10, Agua 40.
        QTest::newRow("stock asc") << "Todos" << "Option4" << "Asc"
                                   << QStringList{"Yerba", "Huerfano", "leche", "Pan", "Agua"};
        QTest::newRow("a category with a quote") << "Almacen D'Angelo" << "Option1" << "Asc"
                                                 << QStringList{"leche", "Pan"};
        // A category with no products gives an empty grid and a count of "0".
        QTest::newRow("a category without products") << "Vacio" << "Option1" << "Asc" << QStringList{};
    }
    void ordersAndFilters()
    {
        QFETCH(QString, category);
        QFETCH(QString, option);
        QFETCH(QString, direction);
        QFETCH(QStringList, descriptions);
        open();
        QVERIFY(pick(m_window->cRubro, category));
        QVERIFY(pick(m_window->c_orden, direction));
        // The radio button is looked up by the object name taken from the data row.
        auto *choice = m_window->findChild<QRadioButton *>(option);
        choose(choice);
        QVERIFY(choice->isChecked());
        // Nothing changes before a button is pressed.
        QCOMPARE(m_window->ltotal->text(), QStringLiteral("5"));
        QCOMPARE(gridColumn(m_window->DataGrid1, 1), (QStringList{"Agua", "Huerfano", "leche", "Pan", "Yerba"}));
        // The button is pressed with the Space key while it has focus, so keyboard use is covered
        // as well as the mouse.
        m_window->b_ejecutar->setFocus();
        QTest::keyClick(m_window->b_ejecutar, Qt::Key_Space);
        QCOMPARE(gridColumn(m_window->DataGrid1, 1), descriptions);
        // The count label follows the filtered rows: for example "2" for the quoted category and
        // "0" for Vacio.
        QCOMPARE(m_window->ltotal->text(), QString::number(descriptions.size()));
        // A successful refresh, even with a quote in the filter, shows no message box.
        QVERIFY(m_responder->shown().isEmpty());
    }

    void printsWhatRequerirWouldShow()
    {
        open();
        // Only the direction changes. Ejecutar is not pressed, so the print must build its own
        // query from the current controls.
        QVERIFY(pick(m_window->c_orden, QStringLiteral("Desc")));
        ReportCapture capture;
        QTest::mouseClick(m_window->bImpresione, Qt::LeftButton);
        QCOMPARE(capture.count(), 1);
        // The grid is left alone; the report has the new order.
        QCOMPARE(gridColumn(m_window->DataGrid1, 1), (QStringList{"Agua", "Huerfano", "leche", "Pan", "Yerba"}));
        const qvn::reports::Document &doc = capture.last();
        QCOMPARE(doc.name, QStringLiteral("listado01.rpt"));
        QCOMPARE(doc.title, QStringLiteral("LISTADO DE PRODUCTOS"));
        QStringList printed;
        for (const auto &row : doc.rows)
            printed << row.cells[1];
        QCOMPARE(printed, (QStringList{"Yerba", "Pan", "leche", "Huerfano", "Agua"}));
        // The report shows prices to two decimals, which the grid does not: "1,13" here, and
        // "1234567,50" in the next row.
        QCOMPARE(doc.rows[3].cells, (QStringList{"7790003000010", "Huerfano", "Sin Rubro", "1,13", "1"}));
        QCOMPARE(doc.rows[4].cells, (QStringList{"7790002000011", "Agua", "bebidas", "1234567,50", "40"}));
        QVERIFY(capture.lastText().contains(QStringLiteral("Cantidad de registros: 5")));
        // The busy cursor set for printing is removed once the report is done.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void aMissingReportIsToldAndThePointerRestored()
    {
        open();
        // Points the window at a report file that does not exist, so the print must fail.
        m_window->reportFile = QStringLiteral("listado01_no_esta.rpt");
        QTest::mouseClick(m_window->bImpresione, Qt::LeftButton);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        const auto boxes = m_responder->shownOf(QStringLiteral("error_box"));
        QCOMPARE(boxes.size(), 1);
        // The message names the module and routine, then the library's description, then the
        // advice to the administrator.
        QCOMPARE(boxes[0].text, QStringLiteral("Se Produjo un Error en el Modulo<ListadoProductos.LlamoCrystal>. "
                                               "Descripcion:No se encuentra el informe 'listado01_no_esta.rpt'. "
                                               "Comunique este mensaje al Administrador"));
    }

    void countsEveryRowPastTheFirstPageOfTheModel()
    {
        // The 300 products go into the empty category, with stock i and names padded to three
        // digits ("Producto 007"), so text order matches number order.
        for (int i = 0; i < 300; ++i)
            addProduct(7791000000000 + i, QStringLiteral("Producto %1").arg(i, 3, 10, QLatin1Char('0')), 1,
                       m_vacio, i);
        open();
        // 305 is the 5 seeded rows plus 300, more than the 256 rows the header names. The label
        // must count every row, not just those fetched so far.
        QCOMPARE(m_window->ltotal->text(), QStringLiteral("305"));
        QVERIFY(pick(m_window->cRubro, QStringLiteral("Vacio")));
        QTest::mouseClick(m_window->b_ejecutar, Qt::LeftButton);
        QCOMPARE(m_window->ltotal->text(), QStringLiteral("300"));
        // The last row is reached, so the grid holds all 300 and not only the first block.
        QCOMPARE(m_window->DataGrid1->text(299, 1), QStringLiteral("Producto 299"));
    }

    void aFailedRefreshKeepsTheRows()
    {
        open();
        // Renaming the category table makes the refresh query fail, while the rows from opening
        // are already in the grid.
        exec(QStringLiteral("ALTER TABLE Rubros RENAME TO Rubros_fuera"));
        QTest::mouseClick(m_window->b_ejecutar, Qt::LeftButton);
        // After the failure, the count and rows from opening stay as they were.
        QCOMPARE(m_window->ltotal->text(), QStringLiteral("5"));
        QCOMPARE(m_window->DataGrid1->rowCount(), 5);
        const auto boxes = m_responder->shownOf(QStringLiteral("error_box"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.startsWith(
            QStringLiteral("Se Produjo un Error en el Modulo<ListadoProductos.b_ejecutar_Click>. Descripcion:")));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void verStockOpensItFromTheMenu()
    {
        qvn::closeDatabase();
        Central central;
        central.habilitotodo(QStringLiteral("1"));
        central.show();
        QVERIFY(central.isUsable(QStringLiteral("ver_stock")));
        // The menu action opens the list inside Central's own MDI area, maximized.
        central.menuItem(QStringLiteral("ver_stock"))->trigger();
        auto *list = listado_productos::instance();
        QVERIFY(list);
        QCOMPARE(list->mdiArea(), central.mdiArea());
        QVERIFY(list->isMaximized());
        // A second trigger reuses the open window.
        central.menuItem(QStringLiteral("ver_stock"))->trigger();
        QCOMPARE(central.mdiArea()->subWindowList().size(), 1);
        list->close();
        // Polls rather than checking at once, because the instance is cleared when the closed
        // window goes away, which may only happen once events run.
        QTRY_VERIFY(!listado_productos::instance());
    }
};

QTEST_MAIN(ListadoProductosTest)
#include "listado_productos_test.moc"
