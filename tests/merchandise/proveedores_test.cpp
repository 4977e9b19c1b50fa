// The supplier window: new suppliers, changes to a picked one, the active
// flag, and the captions and messages in both languages.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

#include "widgets/Funciones_usuarios.h"
#include "data/session.h"
#include "merchandise/Proveedores.h"
#include "merchandise/merchandise_test.h"
#include "support/fixture.h"
#include "support/grid_text.h"
#include "support/responder.h"
#include "support/triggers.h"

using namespace qvn::test;

namespace {

// The stored suppliers, one "|"-joined line each, by number.
QStringList stored()
{
    // Walks ids 1 to 999 and stops once it has found as many suppliers as the table holds, so gaps
    // left by deletions are skipped. For example, if only supplier 2 is left, n is 1, id 1 yields
    // no name, id 2 is found and the loop ends.
    QStringList out;
    const int n = countRows(QStringLiteral("Proveedores"));
    for (int id = 1, found = 0; found < n && id < 1000; ++id) {
        const QVariant name = value(QStringLiteral("SELECT proveedor_nombre FROM Proveedores WHERE proveedor_id = ?"), {id});
        // An invalid value means no supplier has this id, so it is neither counted nor listed.
        if (!name.isValid())
            continue;
        ++found;
        QStringList fields{QString::number(id)};
        // The columns are read in the grid's order, so each joined line can be compared directly
        // with the gridRows output.
        for (const char *column : {"proveedor_nombre", "proveedor_contacto", "proveedor_direccion", "proveedor_dias",
                                   "proveedor_telefono", "activo"})
            fields << value(QStringLiteral("SELECT %1 FROM Proveedores WHERE proveedor_id = ?")
                                .arg(QString::fromLatin1(column)), {id}).toString();
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

class ProveedoresTest : public MerchandiseTest {
    Q_OBJECT

    std::unique_ptr<Proveedores> m_window;

    // Sets the session language before the window is built, then shows the window and waits until
    // it is active, so focus checks such as t_nom having focus are meaningful.
    void open(int lang = 1)
    {
        qvn::session().lang = lang;
        m_window = std::make_unique<Proveedores>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Clicks the centre of a cell through the viewport, as a mouse would. The default column is 1,
    // the name. Whether the click lands on the current cell or a new one decides if the row is
    // copied again.
    void clickRow(int row, int column = 1)
    {
        QTableView *g = m_window->Grilla;
        const QRect cell = g->visualRect(m_window->Adodc1->index(row, column));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Replaces the box's text: select all and Delete clear it, then the new text is typed key by
    // key. An empty text leaves the box empty.
    void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // The order is number, name, contact, address, days and phone, then the active box as "ticked"
    // or "unticked", so whole forms can be compared in one line.
    QStringList boxes() const
    {
        const Proveedores &w = *m_window;
        return {w.t_nro->text(), w.t_nom->text(), w.t_con->text(), w.t_dir->text(), w.t_dia->text(),
                w.t_tel->text(), w.t_act->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked")};
    }

private slots:
    void init()
    {
        start(1);
        // Two suppliers with ids 1 and 2, one active ("Si") and one not ("No"), which lets the
        // tests cover both flag values.
        exec(QStringLiteral("INSERT INTO Proveedores (proveedor_nombre, proveedor_contacto, proveedor_direccion, "
                            "proveedor_dias, proveedor_telefono, activo) VALUES "
                            "('Lacteos del Sur', 'Marta', 'Ruta 5 km 3', 'Lunes', '4455-1200', 'Si'), "
                            "('Panificadora Norte', 'Jose', 'Belgrano 12', 'Martes', '4455-3300', 'No')"));
    }

    void cleanup()
    {
        // The window is destroyed before finish ends the run, so it does not outlive the test's
        // database.
        m_window.reset();
        finish();
    }

    void captions_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Spanish") << 1
            << QStringList{"Proveedores", "Datos del Proveedor", "Proveedor Nro: ", "Nombre Proveedor: ",
                           "Nombre Contacto: ", "Dias Visita: ", "Direccion: ", "Telefono: ", "Proveedor Activo: ",
                           "Guardar", "Nuevo", "Salir"};
        // Languages 2 and 0 both get the English captions; only language 1 gives Spanish.
        for (int lang : {2, 0})
            QTest::newRow(qPrintable(QStringLiteral("English, language %1").arg(lang))) << lang
                << QStringList{"Suppliers", "Supplier 's Details", "Supplier Nro: ", "Supplier Name: ",
                               "Supplier Contact: ", "Visit Days: ", "Address: ", "Telephone: ", "Supplier Active: ",
                               "Save", "New", "Exit"};
    }
    void captions()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, expected);
        open(lang);
        const Proveedores &w = *m_window;
        // The labels are read in the order they appear on screen, not by their number: Label7 and
        // Label8 come before Label5.
        QCOMPARE((QStringList{w.Frame1->title(), w.Frame2->title(), w.Label1->text(), w.Label2->text(),
                              w.Label3->text(), w.Label4->text(), w.Label7->text(), w.Label8->text(),
                              w.Label5->text(), w.b_guardar->text(), w.b_nuevo->text(), w.boton_volver->text()}),
                 expected);
        // The window title stays in Spanish in every language.
        QCOMPARE(w.windowTitle(), QStringLiteral("Carga de Proveedores"));
        QStringList headings;
        for (int c = 0; c < w.Adodc1->columnCount(); ++c)
            headings << w.Adodc1->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"Nro", "Proveedor Nombre", "Nombre Contacto", "Direccion", "Dias de Visita",
                                        "Telefono", "Activo"}));
        // Every supplier is listed, active or not; the boxes start empty.
        QCOMPARE(qvn::test::gridRows(w.Grilla), (QStringList{"1|Lacteos del Sur|Marta|Ruta 5 km 3|Lunes|4455-1200|Si",
                                           "2|Panificadora Norte|Jose|Belgrano 12|Martes|4455-3300|No"}));
        QCOMPARE(boxes(), (QStringList{"", "", "", "", "", "", "unticked"}));
        // The number box cannot be typed into; it is filled only by picking a row.
        QVERIFY(!w.t_nro->isEnabled());
        QVERIFY(w.t_nom->hasFocus());
    }

    // The first save after opening stores "No" unless the box was ticked;
    // after a save the box is ticked, so the next one stores "Si". Names
    // are stored as typed, quotes included.
    void newSuppliersAndTheActiveFlag()
    {
        open();
        type(m_window->t_nom, QStringLiteral("O'Brien & Hijos"));
        type(m_window->t_con, QStringLiteral("Sean"));
        type(m_window->t_dir, QStringLiteral("Av. Mitre 1\"A\""));
        type(m_window->t_dia, QStringLiteral("Jueves"));
        // This is the first save since opening, and the active box was never ticked.
        m_window->b_guardar->click();
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Proveedor Ingresado"));
        QCOMPARE(responder->shown()[0].text, QStringLiteral("Los datos del Proveedor fueron ingresados Correctamente"));
        QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::Information);
        // The new supplier is id 3 on the third line. The phone was never typed, so that field is
        // empty, and the flag is "No" because the box started unticked.
        QCOMPARE(stored().value(2), QStringLiteral("3|O'Brien & Hijos|Sean|Av. Mitre 1\"A\"|Jueves||No"));
        QCOMPARE(boxes(), (QStringList{"", "", "", "", "", "", "ticked"}));
        QCOMPARE(qvn::test::gridRows(m_window->Grilla).size(), 3);
        // A false modifico means the window is back to adding a new supplier.
        QVERIFY(!m_window->modifico);

        type(m_window->t_nom, QStringLiteral("Bebidas Este"));
        m_window->b_guardar->click();
        // The box was left ticked by the previous save, so this supplier is stored as "Si" with
        // every other field empty.
        QCOMPARE(stored().value(3), QStringLiteral("4|Bebidas Este|||||Si"));
        QCOMPARE(qvn::test::gridRows(m_window->Grilla).value(3), QStringLiteral("4|Bebidas Este|||||Si"));
        // Only the active ones are offered at stock intake.
        QCOMPARE(meto_prove().entries, (QStringList{"Lacteos del Sur", "Bebidas Este", "SIN ESPECIFICAR"}));
    }

    // Supplier 1 sits on the first row, and it can be picked and changed.
    void firstRowIsChangedInSpanish()
    {
        open(1);
        // Clicking row 0 copies supplier 1 into the boxes and sets modifico, so the next save
        // changes it instead of adding one.
        clickRow(0);
        QCOMPARE(boxes(), (QStringList{"1", "Lacteos del Sur", "Marta", "Ruta 5 km 3", "Lunes", "4455-1200", "ticked"}));
        QVERIFY(m_window->modifico);
        type(m_window->t_nom, QStringLiteral("Lacteos O'Higgins"));
        // The click turns the ticked box off, so supplier 1 is stored as "No".
        m_window->t_act->click();
        m_window->b_guardar->click();
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Proveedor Modificado"));
        QCOMPARE(responder->shown()[0].text, QStringLiteral("Los datos del Proveedor fueron Modificados Correctamente"));
        QCOMPARE(stored(), (QStringList{"1|Lacteos O'Higgins|Marta|Ruta 5 km 3|Lunes|4455-1200|No",
                                       "2|Panificadora Norte|Jose|Belgrano 12|Martes|4455-3300|No"}));
        QCOMPARE(qvn::test::gridRows(m_window->Grilla).value(0), QStringLiteral("1|Lacteos O'Higgins|Marta|Ruta 5 km 3|Lunes|4455-1200|No"));
        // After a change the boxes clear and the active box is ticked again, the same as after
        // adding.
        QCOMPARE(boxes(), (QStringList{"", "", "", "", "", "", "ticked"}));
        QVERIFY(!m_window->modifico);

        // After the save the same row can be picked again.
        clickRow(0, 3);
        QCOMPARE(m_window->t_nom->text(), QStringLiteral("Lacteos O'Higgins"));
        QVERIFY(!m_window->t_act->isChecked());
    }

    void changeInEnglish()
    {
        open(2);
        // Row 1 holds supplier 2, the inactive one, so its box starts unticked.
        clickRow(1);
        QCOMPARE(m_window->t_nro->text(), QStringLiteral("2"));
        QVERIFY(!m_window->t_act->isChecked());
        // Ticking the box makes supplier 2 active, stored as "Si".
        m_window->t_act->click();
        m_window->b_guardar->click();
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Supplier has Updated"));
        QCOMPARE(responder->shown()[0].text, QStringLiteral("The Supplier Details have been Updated Correctly"));
        QCOMPARE(stored().value(1), QStringLiteral("2|Panificadora Norte|Jose|Belgrano 12|Martes|4455-3300|Si"));
    }

    // Picking another row copies that one; "Nuevo" goes back to adding.
    void pickingAndNuevo()
    {
        open();
        clickRow(0);
        clickRow(1, 4);
        QCOMPARE(boxes(), (QStringList{"2", "Panificadora Norte", "Jose", "Belgrano 12", "Martes", "4455-3300", "unticked"}));
        // Key_Up moves the current cell from row 1 to row 0 in the same column 4, and copies
        // supplier 1 into the boxes.
        QTest::keyClick(m_window->Grilla, Qt::Key_Up);
        QCOMPARE(m_window->t_nro->text(), QStringLiteral("1"));
        // Typed changes survive a click on the same cell; another cell of the
        // row copies the row again.
        type(m_window->t_con, QStringLiteral("Marta Gil"));
        // This is already the current cell after Key_Up, so the row is not copied and the typed
        // contact stays.
        clickRow(0, 4);
        QCOMPARE(m_window->t_con->text(), QStringLiteral("Marta Gil"));
        // A different cell of row 0 copies the row again, which replaces the typed contact with
        // the stored "Marta".
        clickRow(0, 2);
        QCOMPARE(m_window->t_con->text(), QStringLiteral("Marta"));

        m_window->b_nuevo->click();
        QCOMPARE(boxes(), (QStringList{"", "", "", "", "", "", "ticked"}));
        QVERIFY(!m_window->modifico);
        QVERIFY(m_window->t_nom->hasFocus());
        type(m_window->t_nom, QStringLiteral("Frutas Oeste"));
        m_window->b_guardar->click();
        // A third row proves the save after Nuevo added a supplier instead of changing supplier 1.
        QCOMPARE(countRows(QStringLiteral("Proveedores")), 3);
        // Supplier 1 is unchanged, because the typed "Marta Gil" was overwritten when the row was
        // copied again.
        QCOMPARE(stored().value(0), QStringLiteral("1|Lacteos del Sur|Marta|Ruta 5 km 3|Lunes|4455-1200|Si"));
    }

    void emptyName_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("message");
        const QString es = QStringLiteral("Error, el campo: <Nombre de Proveedor> no puede estar vacio. Ingrese un "
                                          "Nombre de Proveedor para continuar");
        const QString en = QStringLiteral("Error, the field: <Supplier Name> cannot be empty. Enter a Supplier Name "
                                          "in the empty field to Continue");
        QTest::newRow("new, empty, Spanish") << 1 << QString() << false << es;
        // A name of only blanks is refused the same way as an empty one.
        QTest::newRow("new, blanks, English") << 2 << QStringLiteral("   ") << false << en;
        QTest::newRow("picked, emptied, Spanish") << 1 << QString() << true << es;
        QTest::newRow("picked, emptied, English") << 2 << QString() << true << en;
    }
    void emptyName()
    {
        QFETCH(int, lang);
        QFETCH(QString, name);
        QFETCH(bool, picked);
        QFETCH(QString, message);
        open(lang);
        if (picked)
            clickRow(0);
        type(m_window->t_nom, name);
        type(m_window->t_tel, QStringLiteral("555"));
        // The form and the stored rows are captured before the save, so the test can require that
        // a refused save changes neither.
        const QStringList before = boxes();
        const QStringList rows = stored();
        m_window->b_guardar->click();
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        QCOMPARE(responder->shown()[0].text, message);
        QCOMPARE(stored(), rows);
        QCOMPARE(boxes(), before);
        // modifico keeps its state: true for a picked supplier, false for a new one.
        QCOMPARE(m_window->modifico, picked);
    }

    // A statement the database refuses: its message only, nothing stored,
    // the typed data kept.
    void refusedSave()
    {
        open();
        // The trigger makes every insert into Proveedores abort with the message 'disco lleno', so
        // the save's own statement fails.
        execTrigger(QStringLiteral("CREATE TRIGGER no_more BEFORE INSERT ON Proveedores BEGIN "
                            "SELECT RAISE(ABORT, 'disco lleno'); END"));
        type(m_window->t_nom, QStringLiteral("Verduras Centro"));
        m_window->b_guardar->click();
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        // The error box starts with the window's own prefix and carries the database's message
        // inside it.
        QVERIFY(responder->shown()[0].text.startsWith(QStringLiteral("Error ejecutando un SQL")));
        QVERIFY(responder->shown()[0].text.contains(QStringLiteral("disco lleno")));
        QCOMPARE(countRows(QStringLiteral("Proveedores")), 2);
        QCOMPARE(m_window->t_nom->text(), QStringLiteral("Verduras Centro"));
    }

    // The picked supplier was deleted from another till before the save:
    // the change says so, and nothing is stored.
    void changeToASupplierDeletedMeanwhile()
    {
        open();
        clickRow(0);
        QCOMPARE(m_window->t_nro->text(), QStringLiteral("1"));
        type(m_window->t_nom, QStringLiteral("Lacteos Centro"));
        // The row is deleted behind the window, so the change that follows names a supplier that
        // no longer exists.
        exec(QStringLiteral("DELETE FROM Proveedores WHERE proveedor_id = 1"));
        m_window->b_guardar->click();
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        // The message names the function and the supplier number that could not be found.
        QCOMPARE(responder->shown()[0].text,
                 QStringLiteral("Error en la Funcion <PROVEEDORES.SUB_MODIFICO>. Detalle: No existe el proveedor "
                                "numero 1. Comunique el mensaje al Administrador"));
        QCOMPARE(stored(), (QStringList{"2|Panificadora Norte|Jose|Belgrano 12|Martes|4455-3300|No"}));
        // The typed name is kept, as it is after other refused saves.
        QCOMPARE(m_window->t_nom->text(), QStringLiteral("Lacteos Centro"));
    }

    void exitCloses()
    {
        open();
        m_window->boton_volver->click();
        // Clicking the exit button hides the window.
        QVERIFY(!m_window->isVisible());
    }
};

QTEST_MAIN(ProveedoresTest)
#include "proveedores_test.moc"
