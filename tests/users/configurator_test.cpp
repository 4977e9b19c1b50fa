// The advanced configuration's categories: added and deleted by name, and
// their discounts typed into the grid, then used by the sale window.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QSqlQuery>
#include <QTableView>
#include <memory>

#include "data/Funciones.h"
#include "db/errors.h"
#include "data/various_reports.h"
#include "sale/dravel.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/sale_window.h"
#include "support/triggers.h"
#include "user_windows.h"
#include "users/Configurator.h"

using namespace qvn::test;

namespace {

// The deletion question: it says, as the refusal does, that a category with
// products is not deleted, and that the category's sold totals are kept.
const QString kDeleteQuestion = QStringLiteral(
    "¿Atencion esta seguro de Eliminar el rubro seleccionado? Solo se elimina si no tiene productos asociados. Los "
    "totales vendidos de ese rubro se conservan y se listan como \"Sin Rubro\".");

QStringList categories()
{
    QStringList out;
    QSqlQuery q = qvn::Statement::run("SELECT rubro_id, descripcion, descuento FROM Rubros ORDER BY rubro_id");
    while (q.next())
        out << q.value(0).toString() + '|' + q.value(1).toString() + '|' + q.value(2).toString();
    return out;
}

QStringList entries(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

}  // namespace

class ConfiguratorTest : public QObject, public UserWindowTest<Configurator> {
    Q_OBJECT

    void add(const QString &name)
    {
        // Clearing first matters because a successful add leaves the typed text in the field, as
        // addsCategoriesAsTyped checks. Without the clear, the second call would append to the
        // first name.
        window->trubro->clear();
        QTest::keyClicks(window->trubro, name);
        QTest::mouseClick(window->agregar_rubro, Qt::LeftButton);
    }

    void chooseAndDelete(const QString &name, qvn::MsgAnswer answer)
    {
        // findText returns the first matching item. With two categories both named "Bebidas", the
        // earlier one in the combo is chosen, and deletesAnUnusedCategoryButKeepsItsCloseTotals
        // relies on that. "Seleccione" is itself an item, so choosing it selects the placeholder.
        window->cRubro->setCurrentIndex(window->cRubro->findText(name));
        // The answer is queued before the click, so the confirmation raised inside the click
        // handler finds it ready.
        responder->answer(answer);
        QTest::mouseClick(window->b_elimar_rub, Qt::LeftButton);
    }

    // Types into the discount cell of the row, as a user does: the key
    // opens the editor, Enter closes it.
    void typeDiscount(int row, const QString &typed)
    {
        QTableView *grid = window->DataGrid1;
        grid->setFocus();
        // Column 2 is the discount, the only column whose flags include ItemIsEditable, as
        // onlyTheDiscountIsEditable checks.
        grid->setCurrentIndex(grid->model()->index(row, 2));
        // F2 opens the editor through the view's edit-key trigger. The editor then lives as a
        // QLineEdit under the viewport, which is where findChild looks for it.
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // Selecting all makes the typed text replace the old value rather than join it. keyClicks
        // with an empty string types nothing, so the empty case needs Delete to clear the cell.
        editor->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid commits the editor, then the window checks what was typed,
        // each once the previous step has returned.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // Once the edit is committed, the editor may be either destroyed or only hidden. Both
        // states pass this check.
        QVERIFY(!grid->viewport()->findChild<QLineEdit *>() || !grid->viewport()->findChild<QLineEdit *>()->isVisible());
    }

private slots:
    void init()
    {
        // init runs before every test function and every data row, so each row starts from a fresh
        // state.
        start();
    }

    void cleanup() { stop(); }

    void addsCategoriesAsTyped()
    {
        open();
        QCOMPARE(entries(window->cRubro), QStringList{"Seleccione"});
        add("Bebidas");
        add("D'Angelo");
        add("Bebidas");   // the same name twice is allowed
        // The ids 1, 2 and 3 follow the order of adding, starting from an empty Rubros table. All
        // three discounts start at 0.
        QCOMPARE(categories(), (QStringList{"1|Bebidas|0", "2|D'Angelo|0", "3|Bebidas|0"}));
        QCOMPARE(entries(window->cRubro), (QStringList{"Seleccione", "Bebidas", "D'Angelo", "Bebidas"}));
        QCOMPARE(window->trubro->text(), QStringLiteral("Bebidas"));   // the text stays
        QCOMPARE(window->DataGrid1->model()->rowCount(), 3);
        QCOMPARE(window->DataGrid1->model()->index(1, 1).data().toString(), QStringLiteral("D'Angelo"));
        // Each add shows one message, so index 1 belongs to the second add. The apostrophe in that
        // name shows it reaches both the stored row and the message text intact.
        QCOMPARE(responder->shown()[1].text, QStringLiteral("Rubro: D'Angelo ha sido agregado correctamente."));
        QCOMPARE(responder->shown()[1].title, QStringLiteral("Datos Guardados"));
        QCOMPARE(responder->shown()[1].icon, qvn::MsgIcon::Information);
    }

    void refusedAdds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("failing");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        // This row uses a valid name so that only the database, not the name check, can refuse it.
        QTest::newRow("the insert fails") << "Bebidas" << true;
    }
    void refusedAdds()
    {
        QFETCH(QString, name);
        QFETCH(bool, failing);
        if (failing)
            execTrigger("CREATE TRIGGER disk_full BEFORE INSERT ON Rubros BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        open();
        add(name);
        // Exactly one message in every row: a refusal is never followed by a success message.
        QCOMPARE(responder->shown().size(), 1);
        if (failing) {
            QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        } else {
            QCOMPARE(responder->shown()[0].text, QStringLiteral("Inserte un Rubro Valido"));
            QCOMPARE(responder->shown()[0].title, QStringLiteral("Atencion"));
            QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::Critical);
        }
        QCOMPARE(categories(), QStringList());
        QCOMPARE(entries(window->cRubro), QStringList{"Seleccione"});
    }

    // Deleting keeps past cash closes adding up: a category's close totals stay.
    void deletesAnUnusedCategoryButKeepsItsCloseTotals()
    {
        // addCategory returns the new id. The discounts 5, 0 and 7 let the surviving "Bebidas" be
        // told apart from the deleted one by its 7.
        const int drinks = addCategory("Bebidas", 5);
        const int used = addCategory("Almacen", 0);
        const int twin = addCategory("Bebidas", 7);
        // The product uses the "Almacen" category, while neither "Bebidas" row has a product, so
        // "Bebidas" can be deleted.
        addProduct(7790001, "Pan", 5, used, 3);
        // Close totals point at both the category being deleted and the one kept. The count of 2
        // afterwards shows the delete does not cascade into Totalizadora_Cierre.
        exec("INSERT INTO Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) VALUES "
             "(1, ?, 30, '2026-01-02 20:00:00'), (1, ?, 12, '2026-01-02 20:00:00')",
             {drinks, used});
        open();
        chooseAndDelete("Bebidas", qvn::MsgAnswer::Yes);
        QCOMPARE(responder->texts(), (QStringList{kDeleteQuestion, "El rubro seleccionado ha sido eliminado."}));
        QCOMPARE(responder->shown()[0].title, QStringLiteral("A T E N C I O N"));
        QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::Critical);
        QCOMPARE(responder->shown()[1].title, QStringLiteral("DATO ELIMINADO"));
        // The first of the two with that name went.
        QCOMPARE(categories(), (QStringList{QString("%1|Almacen|0").arg(used), QString("%1|Bebidas|7").arg(twin)}));
        QCOMPARE(countRows("Totalizadora_Cierre"), 2);
        QCOMPARE(entries(window->cRubro), (QStringList{"Seleccione", "Almacen", "Bebidas"}));
        // After a delete, the combo is rebuilt without the removed entry and goes back to the
        // placeholder. The grid shows only the two remaining rows.
        QCOMPARE(window->cRubro->currentText(), QStringLiteral("Seleccione"));
        QCOMPARE(window->DataGrid1->model()->rowCount(), 2);
    }

    // The day's closing totals still list a deleted category's amount, under "Sin Rubro".
    void aDeletedCategorysTotalsAreListedWithoutCategory()
    {
        const int drinks = addCategory("Bebidas", 5);
        const int kept = addCategory("Almacen", 0);
        // Here the report table holds 30 for the category about to be deleted and 12 for the one
        // kept.
        exec("INSERT INTO Reporte_Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) VALUES "
             "(1, ?, 30, '2026-01-02 20:00:00'), (1, ?, 12, '2026-01-02 20:00:00')",
             {drinks, kept});
        open();
        chooseAndDelete("Bebidas", qvn::MsgAnswer::Yes);
        const qvn::Statement report = qvn::dayClosingTotalsReportSql();
        // The statement carries both SQL and bound values. Columns 2 and 3 of each result row are
        // read as name and amount.
        QSqlQuery q = qvn::Statement::run(report.sql, report.values);
        QStringList listed;
        while (q.next())
            listed << q.value(2).toString() + '|' + q.value(3).toString();
        // The deleted category's 30 is still listed, under "Sin Rubro" because its name is gone,
        // while the kept category's 12 keeps its own name.
        QCOMPARE(listed, (QStringList{"Sin Rubro|30", "Almacen|12"}));
    }

    void refusedDeletes_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("messages");   // kind:text
        QTest::addColumn<bool>("failing");
        // The question is copied once so that each row can prefix it with its message kind.
        const QString question = kDeleteQuestion;
        // With the placeholder chosen, no question is asked and only an error_box appears. The
        // empty answer maps to Yes but is never consumed.
        QTest::newRow("nothing chosen") << "Seleccione" << "" << QStringList{
            "error_box:Error, primero seleccione un rubro a eliminar y reintente la operacion"} << false;
        QTest::newRow("answered No") << "Bebidas" << "No" << QStringList{"msgbox:" + question} << false;
        QTest::newRow("used by a product") << "Almacen" << "Yes" << QStringList{
            "msgbox:" + question,
            "error_box:No se puede eliminar el rubro seleccionado ya que tiene productos asociados. Cambie el rubro "
            "del producto e intente eliminarlo nuevamente."} << false;
        // In this row the error text comes from the database, so only the kind is compared. The
        // loop below blanks the text of every error_box when failing is set.
        QTest::newRow("the delete fails") << "Bebidas" << "Yes" << QStringList{"msgbox:" + question, "error_box:"}
                                          << true;
    }
    void refusedDeletes()
    {
        QFETCH(QString, choice);
        QFETCH(QString, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, failing);
        addCategory("Bebidas", 5);
        const int used = addCategory("Almacen", 0);
        addProduct(7790001, "Pan", 5, used, 3);
        exec("INSERT INTO Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) VALUES "
             "(1, 1, 30, '2026-01-02 20:00:00'), (1, 2, 12, '2026-01-02 20:00:00')");
        if (failing)
            execTrigger("CREATE TRIGGER kept BEFORE DELETE ON Rubros BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
        // The snapshot is taken before the window opens, so any change the window makes shows up
        // in the final comparison.
        const QStringList before = categories();
        open();
        // Any answer other than "No", including the empty string, maps to Yes.
        chooseAndDelete(choice, answer == "No" ? qvn::MsgAnswer::No : qvn::MsgAnswer::Yes);
        QStringList seen;
        for (const Shown &s : responder->shown())
            seen << s.kind + ':' + (failing && s.kind == "error_box" ? QString() : s.text);
        QCOMPARE(seen, messages);
        QCOMPARE(categories(), before);
        QCOMPARE(countRows("Totalizadora_Cierre"), 2);
    }

    void onlyTheDiscountIsEditable()
    {
        addCategory("Bebidas", 5);
        open();
        const QAbstractItemModel *m = window->DataGrid1->model();
        QStringList headers;
        for (int c = 0; c < m->columnCount(); ++c)
            headers << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Rubro_id", "Rubro que pertenece", "Descuento"}));
        // Id and name are read-only, and only the discount carries ItemIsEditable.
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
    }

    void discountsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // "" when refused (the old 5 stays)
        QTest::newRow("15") << "15" << "15";
        QTest::newRow("0") << "0" << "0";
        QTest::newRow("100") << "100" << "100";
        // Surrounding blanks are trimmed before the number is read, so " 7 " stores 7.
        QTest::newRow("blanks around") << " 7 " << "7";
        QTest::newRow("-1") << "-1" << "";
        QTest::newRow("101") << "101" << "";
        // Fractions are refused whether written with a comma or a point, because only whole
        // numbers from 0 to 100 are accepted.
        QTest::newRow("12,5") << "12,5" << "";
        QTest::newRow("12.5") << "12.5" << "";
        QTest::newRow("abc") << "abc" << "";
        QTest::newRow("empty") << "" << "";
    }
    void discountsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        addCategory("Bebidas", 5);
        open();
        typeDiscount(0, typed);
        // A refused entry must leave the old 5 in both the table and the grid. The grid's model is
        // reverted, not just left unsaved.
        const QString expected = stored.isEmpty() ? "5" : stored;
        QCOMPARE(categories(), QStringList{"1|Bebidas|" + expected});
        QCOMPARE(window->DataGrid1->model()->index(0, 2).data().toString(), expected);
        if (stored.isEmpty()) {
            QCOMPARE(responder->texts(), QStringList{"El descuento debe ser un numero entero entre 0 y 100."});
            QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::Critical);
        } else {
            QCOMPARE(responder->shown().size(), 0);
        }
    }

    void aDiscountTheDatabaseRefusesShowsOneErrorAndKeepsTheOldOne()
    {
        addCategory("Bebidas", 5);
        // The trigger aborts every update on Rubros, and the error shown carries its message text,
        // as the contains check below shows.
        execTrigger("CREATE TRIGGER locked BEFORE UPDATE ON Rubros BEGIN SELECT RAISE(ABORT, 'solo lectura'); END");
        open();
        typeDiscount(0, "15");
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        QVERIFY(responder->shown()[0].text.contains("solo lectura"));
        QCOMPARE(categories(), QStringList{"1|Bebidas|5"});
        QCOMPARE(window->DataGrid1->model()->index(0, 2).data().toString(), QStringLiteral("5"));
    }

    // Typing a discount and leaving at once by "Salir": the discount is kept.
    void aDiscountTypedJustBeforeLeavingIsKept()
    {
        addCategory("Bebidas", 5);
        open();
        QTableView *grid = window->DataGrid1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 2));
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "15");
        QTest::mouseClick(window->b_salir, Qt::LeftButton);   // the editor closes as the focus leaves
        window.reset();                                       // and the window goes before anything else runs
        // The database is read after the window is destroyed, so the value must have been
        // committed during the "Salir" click itself, not by a later event.
        QCOMPARE(categories(), QStringList{"1|Bebidas|15"});
        QCOMPARE(responder->shown().size(), 0);
    }

    // A discount typed into the grid is what the next scan in the sale window applies.
    void aDiscountTypedIsUsedByTheSaleWindow()
    {
        const int drinks = addCategory("Bebidas", 0);
        addProduct(7790001, "Cola", 10, drinks, 50);
        open();
        typeDiscount(0, "15");
        window.reset();
        // conf_desc set to 1 makes the sale window open with discounts applied to scanned
        // products.
        qvn::session().conf_desc = 1;   // the sale window opens with its discount on
        QMdiArea *area = nullptr;
        dravel *sale = openSaleWindow(area);
        QVERIFY(sale);
        std::unique_ptr<QMdiArea> owner(area);
        scan(sale, "7790001");
        // The worked numbers: price 10 with the 15 typed above gives a discount of 1,5 and a line
        // total of 8,5, written with a decimal comma.
        QCOMPARE(gridLine(sale->Grilla, 1), (QStringList{"7790001", "Cola", "1", "10", "1,5", "8,5"}));
    }

    void englishCaptionsSpanishMessages()
    {
        // lang 2 switches the captions to English, but the validation message checked below stays
        // in Spanish.
        qvn::session().lang = 2;
        open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Avanced System Configuration"));
        QCOMPARE(window->Label1->text(), QStringLiteral("AVANCED CONFIGURATION"));
        QCOMPARE(window->Label4->text(), QStringLiteral("1- Administrator        2- Basic User"));
        QCOMPARE(window->Vaciar_BD->text(), QStringLiteral("ELIMINATE ALL DATABASE REGISTRY"));
        QCOMPARE(window->b_elimar_rub->text(), QStringLiteral("Delete"));
        add("");
        QCOMPARE(responder->texts(), QStringList{"Inserte un Rubro Valido"});
        qvn::session().lang = 1;
        // The window is opened again after switching back to lang 1, so the Spanish captions are
        // read from a fresh window.
        open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Configuracion del Sistema."));
        QCOMPARE(window->Frame1->title(), QStringLiteral("ANTENCION, PUEDE OCACIONAR PERDIDAS IRRECUPERABLES"));
    }
};

QTEST_MAIN(ConfiguratorTest)
#include "configurator_test.moc"
