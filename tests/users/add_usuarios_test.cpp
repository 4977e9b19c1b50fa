// The older user window, which no menu opens: its saves and deletes on the
// same safe footing as the rest (bound values, hashed password, numbers
// never reused).
#include <QComboBox>
#include <QListWidget>
#include <QSqlQuery>
#include <memory>

#include "data/Funciones.h"
#include "db/errors.h"
#include "db/password.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/triggers.h"
#include "user_windows.h"
#include "users/Add_Usuarios.h"

using namespace qvn::test;

// Drives one Add_Usuarios window, with its window, responder, open(), start() and stop() taken
// from UserWindowTest.
class AddUsuariosTest : public QObject, public UserWindowTest<Add_Usuarios> {
    Q_OBJECT

    QStringList listed() const
    {
        // Reads the list as it is shown now, so it reflects the window's own reloads after a save
        // or delete.
        QStringList out;
        for (int i = 0; i < window->listado->count(); ++i)
            out << window->listado->item(i)->text();
        return out;
    }

    // Fills the boxes with Enter after each, as the window's keys lead.
    void typeUser(const QStringList &texts, int profile)
    {
        // The name box gets the focus first, so the Enter presses run through the boxes in the
        // window's order.
        window->tnombre->setFocus();
        const QList<QLineEdit *> boxes = {window->tnombre, window->tapellido, window->tdireccion,
                                          window->ttelefono, window->tusuario, window->tpass};
        for (int i = 0; i < boxes.size(); ++i) {
            // texts.value(i) gives an empty text for a missing entry, so a shorter list leaves the
            // later boxes blank.
            QTest::keyClicks(boxes[i], texts.value(i));
            QTest::keyClick(boxes[i], Qt::Key_Return);
        }
        // Index 0 is the "no profile" choice; the refusedSaves data relies on this.
        window->cperfil->setCurrentIndex(profile);
    }

private slots:
    void init()
    {
        start();
        // Logged in as admin, so the list holds every other user; admin has number 1 and ana,
        // added next, has 2.
        qvn::session().usuario = "admin";
        addUser("ana", "x", 2, "Ana Paz");
    }

    void cleanup() { stop(); }

    void savesPersonalDataAndLoginUnderOneNumber()
    {
        open();
        QCOMPARE(listed(), QStringList{"ana"});   // everyone but the logged user
        typeUser({"Pat", "O'Brien", "Calle 1", "555", "pobrien", "Clave-1"}, 2);
        QTest::mouseClick(window->bok, Qt::LeftButton);
        // A save that works shows no dialog at all.
        QCOMPARE(responder->shown().size(), 0);
        QSqlQuery q = qvn::Statement::run("SELECT u.vendedor_id, u.perfil, u.\"contraseña\", v.Nombre, v.Apellido "
                                    "FROM Usuarios u JOIN vendedor v ON v.vendedor_id = u.vendedor_id "
                                    "WHERE u.usuario = 'pobrien'");
        QVERIFY(q.next());
        // Admin holds 1 and ana holds 2, so the new user gets 3.
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(q.value(1).toInt(), 2);
        // The stored value is a hash, so it is checked with verifyPassword rather than compared as
        // text.
        QVERIFY(qvn::verifyPassword(q.value(2).toString(), "Clave-1"));
        // The quote in O'Brien must come back intact through the vendedor row.
        QCOMPARE(q.value(4).toString(), QStringLiteral("O'Brien"));
        QCOMPARE(listed(), (QStringList{"ana", "pobrien"}));
        // After a save the boxes are emptied for the next user.
        QCOMPARE(window->tnombre->text(), QString());

        // "Modifica" shows the user again: login, profile and personal data, never the password.
        window->listado->setCurrentRow(1);
        QTest::mouseClick(window->Modifica, Qt::LeftButton);
        // Profile 2 is shown as "Super Usuario"; the password box stays blank.
        QCOMPARE((QStringList{window->tnombre->text(), window->tapellido->text(), window->tdireccion->text(),
                              window->ttelefono->text(), window->tusuario->text(), window->tpass->text(),
                              window->cperfil->currentText()}),
                 (QStringList{"Pat", "O'Brien", "Calle 1", "555", "pobrien", "", "Super Usuario"}));
    }

    void refusedSaves_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>("message");
        const QString missing = "Error, Falta Introducir Datos";
        // A missing profile or password is refused. "ANA" clashes with the stored "ana", so the
        // taken-name check ignores letter case.
        QTest::newRow("no profile") << QStringList{"A", "B", "C", "D", "nuevo", "clave"} << 0 << missing;
        QTest::newRow("no password") << QStringList{"A", "B", "C", "D", "nuevo", ""} << 1 << missing;
        QTest::newRow("name taken") << QStringList{"A", "B", "C", "D", "ANA", "clave"} << 1
                                    << "Error, el usuario ya existe";
    }
    void refusedSaves()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, profile);
        QFETCH(QString, message);
        // Counted before the window opens, to prove a refusal adds no login row.
        const int before = countRows("Usuarios");
        open();
        typeUser(texts, profile);
        QTest::mouseClick(window->bok, Qt::LeftButton);
        QCOMPARE(responder->texts(), QStringList{message});
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Error al Insertar Usuario"));
        QCOMPARE(countRows("Usuarios"), before);
        // No refusal writes a vendedor row either; addUser in init leaves vendedor empty.
        QCOMPARE(countRows("vendedor"), 0);
    }

    // The login and the personal data land together or not at all.
    void aFailedSaveStoresNeitherHalf()
    {
        // Every vendedor insert fails, so the Usuarios count staying unchanged proves the two
        // inserts are undone together.
        execTrigger("CREATE TRIGGER disk_full BEFORE INSERT ON vendedor BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        const int before = countRows("Usuarios");
        open();
        typeUser({"Pat", "Paz", "Calle 1", "555", "ppaz", "Clave-1"}, 2);
        QTest::mouseClick(window->bok, Qt::LeftButton);
        // Exactly one dialog: the error box carrying the database's reason.
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        QVERIFY(responder->shown()[0].text.contains("disco lleno"));
        QCOMPARE(countRows("Usuarios"), before);
        QCOMPARE(listed(), QStringList{"ana"});
        QCOMPARE(window->tusuario->text(), QStringLiteral("ppaz"));   // the boxes keep what was typed
    }

    void deletesTheChosenUserButNeverTheAdministrator()
    {
        // As ana, the list holds only admin; the delete asks first and only then refuses.
        qvn::session().usuario = "ana";
        open();
        QCOMPARE(listed(), QStringList{"admin"});
        window->listado->setCurrentRow(0);
        responder->answer(qvn::MsgAnswer::Yes);
        QTest::mouseClick(window->elimina, Qt::LeftButton);
        QCOMPARE(responder->texts(), (QStringList{"¿Desea Eliminar el Usuario seleccionado?",
                                                  "No se puede eliminar el usuario ADMIN. "}));
        QCOMPARE(responder->shown().last().title, QStringLiteral("OPERACION INVALIDA"));
        // The default administrator keeps number 1.
        QVERIFY(value("SELECT count(*) FROM Usuarios WHERE vendedor_id = 1").toInt() == 1);
        QCOMPARE(listed(), QStringList{"admin"});

        // Opened again as admin, the list holds only ana at row 0; answering Yes leaves admin as
        // the only row.
        qvn::session().usuario = "admin";
        open();
        window->listado->setCurrentRow(0);
        responder->answer(qvn::MsgAnswer::Yes);
        QTest::mouseClick(window->elimina, Qt::LeftButton);
        QCOMPARE(countRows("Usuarios"), 1);
        QCOMPARE(listed(), QStringList());
    }
};

// QTEST_MAIN builds the application and runs each private slot, with init and cleanup around every
// test.
QTEST_MAIN(AddUsuariosTest)
#include "add_usuarios_test.moc"
