// The mass price change: every price or one category's, up or down by a
// typed percentage, after a warning and a question.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTest>

#include "data/session.h"
#include "merchandise/Aumento_Precios.h"
#include "merchandise/merchandise_test.h"
#include "platform/regional.h"
#include "support/fixture.h"
#include "support/other_till.h"
#include "support/grid_text.h"
#include "support/responder.h"
#include "support/triggers.h"

using namespace qvn::test;

namespace {

// The exact dialog texts the window shows. The tests compare whole strings, so any change to the
// window's wording must be made here too.
const QString kAlert = QStringLiteral("ATENCION, Puede realizar daños irrecuperables en los productos de la Base de "
                                      "Datos. Cuidado al modificar precios");
const QString kInvalid = QStringLiteral("El porcentaje ingresado es invalido, ingrese un porcentaje válido para "
                                        "generar el aumento masivo de precios");
const QString kRaiseQuestion = QStringLiteral("¿Esta Seguro de Efectuar el Aumento de Precios?");
const QString kLowerQuestion = QStringLiteral("¿Esta Seguro de Efectuar una Disminucion de Precios?");
const QString kDone = QStringLiteral("Se realizo la actualizacion de Precios");

// Every product's price as stored, in the shop's number text, by code:
// "code=price" with the price's exact stored type ("real").
QStringList prices()
{
    QStringList out;
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("g_db")));
    // The stored type of each price: the server's column holds double
    // precision, SQLite's REAL.
    const QString type = onTestServer()
        ? QStringLiteral("CASE WHEN precio IS NULL THEN 'null' "
                         "ELSE replace(pg_typeof(precio)::text, 'double precision', 'real') END")
        : QStringLiteral("typeof(precio)");
    // Ordered by code, so in the 3000-product tests index 5 is code 500000: codes 1001, 1002,
    // 2001, 3001 and 9001 come first.
    q.exec(QStringLiteral("SELECT Producto_ID, precio, %1 FROM Productos ORDER BY Producto_ID").arg(type));
    // The stored type is appended only when it is not "real". In SQLite a price written back as a
    // whole integer would read "1001=15 integer", so an expectation such as "1001=15" also asserts
    // that the stored type stayed real. A NULL price reads as 0 followed by "null" on either
    // database.
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + qvn::numberText(q.value(1).toDouble())
                + (q.value(2).toString() == QStringLiteral("real") ? QString() : QLatin1Char(' ') + q.value(2).toString());
    return out;
}

}  // namespace

// Each test starts with the window open and its opening warning already shown, so tests that count
// dialogs clear the responder first.
class AumentoPreciosTest : public MerchandiseTest {
    Q_OBJECT

    std::unique_ptr<Aumento_Precios> m_window;
    int m_almacen = 0;
    int m_todos = 0;

    // Waits until the window is active so focus checks on tnuevo_precio hold and typed keys reach
    // it.
    void open()
    {
        m_window = std::make_unique<Aumento_Precios>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Clears the field with keystrokes and types character by character, so the field's own input
    // rules apply: "-5" ends up as "5" and "123" keeps only two digits.
    void typePercent(const QString &text)
    {
        m_window->tnuevo_precio->setFocus();
        m_window->tnuevo_precio->selectAll();
        QTest::keyClick(m_window->tnuevo_precio, Qt::Key_Delete);
        QTest::keyClicks(m_window->tnuevo_precio, text);
    }

    void choose(const QString &category)
    {
        const int i = m_window->crub->findText(category);
        QVERIFY(i >= 0);
        m_window->crub->setCurrentIndex(i);
    }

private slots:
    void init()
    {
        start(2);   // the window is Spanish whatever the language
        m_almacen = addCategory(QStringLiteral("Almacen"), 0);
        const int bebidas = addCategory(QStringLiteral("Bebidas"), 10);
        m_todos = addCategory(QStringLiteral("Todos"), 0);   // a category that happens to be named so
        addProduct(1001, QStringLiteral("Fideos"), 15, m_almacen, 10);
        addProduct(1002, QStringLiteral("Arroz"), 12.5, m_almacen, 10);
        addProduct(2001, QStringLiteral("Agua"), 250, bebidas, 10);
        addProduct(3001, QStringLiteral("Varios"), 19.99, m_todos, 10);
        addProduct(9001, QStringLiteral("Sin rubro"), 20, 77, 10);   // its category is gone
        open();
    }

    void cleanup()
    {
        // The window and its list model are destroyed before finish() runs.
        m_window.reset();
        finish();
    }

    void opening()
    {
        // The warning appears while the window opens, before any test step.
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].title, QStringLiteral("ALERTA DE SISTEMA"));
        QCOMPARE(responder->shown()[0].text, kAlert);
        QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::Exclamation);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("AUMENTO DE PRECIOS MASIVOS POR PORCENTAJE %"));
        QStringList items;
        for (int i = 0; i < m_window->crub->count(); ++i)
            items << m_window->crub->itemText(i);
        QCOMPARE(items, (QStringList{"Todos", "Almacen", "Bebidas", "Todos"}));
        QCOMPARE(m_window->crub->currentIndex(), 0);
        // Products whose category is gone are not listed.
        QCOMPARE(qvn::test::gridRows(m_window->Grilla), (QStringList{"1001|Fideos|15|Almacen", "1002|Arroz|12,5|Almacen",
                                                   "2001|Agua|250|Bebidas", "3001|Varios|19,99|Todos"}));
        QVERIFY(m_window->tnuevo_precio->hasFocus());
    }

    // A shop whose system speaks Spanish groups thousands with dots; a
    // product code must still read as the digits on its package.
    void codesAreDigitsInASpanishLocale()
    {
        // A 13-digit code, past the range of a 32-bit int, which grouping would split with dots
        // between thousands.
        addProduct(7790001234567, QStringLiteral("Yerba"), 1500, m_almacen, 10);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        m_window->ActualizoGrilla();
        const QStringList rows = qvn::test::gridRows(m_window->Grilla);
        // Restored before the check, so a failing QVERIFY, which returns at once, leaves later
        // tests in the original locale.
        QLocale::setDefault(before);
        QVERIFY(rows.contains(QStringLiteral("7790001234567|Yerba|1500|Almacen")));
    }

    // A shop of thousands of products: the grid reads the rows it shows and
    // more as it scrolls, in code order, never every product at opening.
    void theListIsReadAsItScrolls()
    {
        // The 3000 inserts run in one transaction and are committed together.
        exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 3000; ++i)
            addProduct(500000 + i, QStringLiteral("Producto %1").arg(i), 1 + i, m_almacen, 1);
        exec(QStringLiteral("COMMIT"));
        m_window->ActualizoGrilla();
        PriceListModel *model = m_window->Adodc1;
        // Fewer than 1000 rows read at first shows that the model fetches lazily.
        QVERIFY(model->rowCount() < 1000);
        // Each scroll to the bottom and pass of events lets the view ask for the next batch. The
        // cap of 100 rounds stops the loop if fetching never ends.
        for (int i = 0; i < 100 && model->canFetchMore(); ++i) {
            m_window->Grilla->scrollToBottom();
            QCoreApplication::processEvents();
        }
        // 3000 new products plus the four that have a category; 9001 stays out.
        QCOMPARE(model->rowCount(), 3004);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("1001"));
        // Row 4 is code 500000, the first after 1001, 1002, 2001 and 3001.
        QCOMPARE(model->index(4, 1).data().toString(), QStringLiteral("Producto 0"));
        QCOMPARE(model->index(3003, 0).data().toString(), QStringLiteral("502999"));
    }

    // Another till writes while the window shows its list (read as it
    // scrolls): the change still writes every price, and the list shows them.
    void aChangeAfterAnotherTillWrote()
    {
        exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 3000; ++i)
            addProduct(500000 + i, QStringLiteral("Producto %1").arg(i), 10, m_almacen, 1);
        exec(QStringLiteral("COMMIT"));
        m_window->ActualizoGrilla();
        // The list is only partly read when the other connection writes.
        QVERIFY(m_window->Adodc1->canFetchMore());
        // The write goes through the database file on a separate connection, as a second till's
        // would.
        QVERIFY(otherTillWrites(env->databasePath(), QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Otra', 0)")));
        responder->clear();
        typePercent(QStringLiteral("10"));
        responder->answer(qvn::MsgAnswer::Yes);
        m_window->b_requerir->click();
        QCOMPARE(responder->texts(), (QStringList{kRaiseQuestion, kDone}));
        QCOMPARE(prices().value(0), QStringLiteral("1001=16,5"));
        // Code 500000, priced 10, was never listed, yet its price became 11: 10 raised by 10 %.
        QCOMPARE(prices().value(5), QStringLiteral("500000=11"));
        // Grid row 4 is code 500000, which shows the new price once the change reloads the list.
        QCOMPARE(m_window->Adodc1->index(4, 2).data().toString(), QStringLiteral("11"));
    }

    void change_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("categoryIndex");   // in crub: 0 "Todos", 1 Almacen, 3 the category "Todos"
        QTest::addColumn<bool>("raise");
        QTest::addColumn<QStringList>("expected");
        // Worked: 15 raised 10 % is 16,5 and 19,99 gives 21,989. Product 9001, hidden from the
        // grid, is still raised when all products are chosen.
        QTest::newRow("all up 10 %: decimals kept, the product without category too")
            << "10" << 0 << true
            << QStringList{"1001=16,5", "1002=13,75", "2001=275", "3001=21,989", "9001=22"};
        QTest::newRow("all down 15 %") << "15" << 0 << false
            << QStringList{"1001=12,75", "1002=10,625", "2001=212,5", "3001=16,9915", "9001=17"};
        // Only Almacen moves: 15 × 1,08 = 16,2 and 12,5 × 1,08 = 13,5.
        QTest::newRow("one category up 8 %") << "8" << 1 << true
            << QStringList{"1001=16,2", "1002=13,5", "2001=250", "3001=19,99", "9001=20"};
        // A 99 % cut leaves one hundredth: 15 gives 0,15.
        QTest::newRow("one category down 99 %") << "99" << 1 << false
            << QStringList{"1001=0,15", "1002=0,125", "2001=250", "3001=19,99", "9001=20"};
        QTest::newRow("the category named Todos, single digit") << "5" << 3 << true
            << QStringList{"1001=15", "1002=12,5", "2001=250", "3001=20,9895", "9001=20"};
        QTest::newRow("0 % changes nothing") << "0" << 0 << true
            << QStringList{"1001=15", "1002=12,5", "2001=250", "3001=19,99", "9001=20"};
        // "123" keeps "12", so 15 × 0,88 = 13,2 and 20 × 0,88 = 17,6.
        QTest::newRow("three digits typed: two kept") << "123" << 0 << false
            << QStringList{"1001=13,2", "1002=11", "2001=220", "3001=17,5912", "9001=17,6"};
    }
    void change()
    {
        QFETCH(QString, typed);
        QFETCH(int, categoryIndex);
        QFETCH(bool, raise);
        QFETCH(QStringList, expected);
        responder->clear();
        typePercent(typed);
        m_window->crub->setCurrentIndex(categoryIndex);
        responder->answer(qvn::MsgAnswer::Yes);
        (raise ? m_window->b_requerir : m_window->bdisminuir)->click();
        QCOMPARE(prices(), expected);
        QCOMPARE(responder->shown().size(), 2);
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Atencion"));
        QCOMPARE(responder->shown()[0].text, raise ? kRaiseQuestion : kLowerQuestion);
        // The question has no icon; the done notice uses Information.
        QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::None);
        QCOMPARE(responder->shown()[1].title, QStringLiteral("Precios Actualizados"));
        QCOMPARE(responder->shown()[1].text, kDone);
        QCOMPARE(responder->shown()[1].icon, qvn::MsgIcon::Information);
        // The list shows the new prices.
        const QString fideos = expected[0].section(QLatin1Char('='), 1);
        QCOMPARE(qvn::test::gridRows(m_window->Grilla).value(0), QStringLiteral("1001|Fideos|%1|Almacen").arg(fideos));
    }

    void invalidPercentage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral(" ");
        QTest::newRow("letters") << QStringLiteral("ab");
        QTest::newRow("sign") << QStringLiteral("-5");
    }
    void invalidPercentage()
    {
        QFETCH(QString, typed);
        const QStringList before = prices();
        typePercent(typed);
        // The field refuses the minus sign, so there is nothing invalid to submit and only what
        // the field shows is checked.
        if (typed == QStringLiteral("-5"))
            QCOMPARE(m_window->tnuevo_precio->displayText().trimmed(), QStringLiteral("5"));
        else {
            responder->clear();
            // An invalid percentage shows the error without asking, leaves every price alone and
            // returns focus to the field.
            m_window->b_requerir->click();
            QCOMPARE(responder->shown().size(), 1);
            QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
            QCOMPARE(responder->shown()[0].text, kInvalid);
            QCOMPARE(prices(), before);
            QVERIFY(m_window->tnuevo_precio->hasFocus());
        }
    }

    void answeringNo()
    {
        const QStringList before = prices();
        typePercent(QStringLiteral("20"));
        // Cleared after typing, so only the dialogs from the click are counted.
        responder->clear();
        responder->answer(qvn::MsgAnswer::No);
        m_window->bdisminuir->click();
        QCOMPARE(prices(), before);
        QCOMPARE(responder->texts(), QStringList{kLowerQuestion});
    }

    // A category deleted while the window was open: one error, no question,
    // nothing changed.
    void categoryDeletedMeanwhile()
    {
        // Almacen's products move to category 0 first so they stay. The category row then goes
        // while the combo still lists it.
        exec(QStringLiteral("UPDATE Productos SET Rubro_ID = 0 WHERE Rubro_ID = ?"), {m_almacen});
        exec(QStringLiteral("DELETE FROM Rubros WHERE rubro_id = ?"), {m_almacen});
        const QStringList before = prices();
        typePercent(QStringLiteral("10"));
        // The combo still holds the deleted name, so the stale entry is the one chosen.
        choose(QStringLiteral("Almacen"));
        responder->clear();
        m_window->b_requerir->click();
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        QCOMPARE(responder->shown()[0].text,
                 QStringLiteral("Se Produjo el siguiente error:El rubro Almacen ya no existe. Comunique este mensaje "
                                "al Administrador"));
        QCOMPARE(prices(), before);
    }

    // The category cannot be read at all: the database's reason, not that
    // the category is gone; no question, nothing changed.
    void categoryThatCannotBeRead()
    {
        const QStringList before = prices();
        typePercent(QStringLiteral("10"));
        choose(QStringLiteral("Almacen"));
        // Renamed after choosing, so the category lookup at the click fails with a database error
        // rather than finding no row.
        exec(QStringLiteral("ALTER TABLE Rubros RENAME TO Rubros_aparte"));
        responder->clear();
        m_window->b_requerir->click();
        // Put back before any check, so a failing comparison cannot leave the table renamed for
        // cleanup.
        exec(QStringLiteral("ALTER TABLE Rubros_aparte RENAME TO Rubros"));
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        const QString text = responder->shown()[0].text;
        // The error must carry the database's reason, which names the missing table, not the text
        // for a deleted category.
        QVERIFY2(!text.contains(QStringLiteral("ya no existe")) && text.contains(QStringLiteral("rubros"), Qt::CaseInsensitive),
                 qPrintable(text));
        QCOMPARE(prices(), before);
    }

    // The database refuses the change: its message only, every price kept.
    void refusedChange()
    {
        // Only product 2001 is blocked, yet every other price must also be kept, so the change is
        // applied as a whole or not at all.
        execTrigger(QStringLiteral("CREATE TRIGGER one_at_a_time BEFORE UPDATE ON Productos WHEN NEW.Producto_ID = 2001 "
                            "BEGIN SELECT RAISE(ABORT, 'precio bloqueado'); END"));
        const QStringList before = prices();
        typePercent(QStringLiteral("10"));
        responder->clear();
        responder->answer(qvn::MsgAnswer::Yes);
        m_window->b_requerir->click();
        QCOMPARE(prices(), before);
        // The question answered Yes, then the database's error.
        QCOMPARE(responder->shown().size(), 2);
        QCOMPARE(responder->shown()[1].kind, QStringLiteral("error_box"));
        QVERIFY(responder->shown()[1].text.startsWith(QStringLiteral("Error ejecutando un SQL")));
        QVERIFY(responder->shown()[1].text.contains(QStringLiteral("precio bloqueado")));
    }
};

QTEST_MAIN(AumentoPreciosTest)
#include "aumento_precios_test.moc"
