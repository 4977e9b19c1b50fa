// The user administration driven by its boxes and buttons: users created,
// changed and deleted, the default administrator guarded, and the new user
// logging in with the login name as password, then choosing their own.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <memory>

#include "data/Funciones.h"
#include "db/dialect.h"
#include "db/errors.h"
#include "db/password.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/triggers.h"
#include "user_windows.h"
#include "users/Adm_Usuarios.h"

using namespace qvn::test;

namespace {

// One Usuarios row as text, in the order of userNamed's columns; hash is the stored "contraseña".
struct UserRow {
    qint64 id = 0;
    QString usuario, perfil, nomyape, direccion, telefono, activo, hash;
};

// Wraps the column with dialect::exactText before comparing it with the bound login. Only the
// first row is read, and there is nothing when no row matches.
std::optional<UserRow> userNamed(const QString &login)
{
    QSqlQuery q = qvn::Statement::run("SELECT vendedor_id, usuario, perfil, nomyape, direccion, telefono, activo, "
                                "\"contraseña\" FROM Usuarios WHERE " + qvn::dialect::exactText("usuario") + " = ?",
                                {login});
    if (!q.next())
        return std::nullopt;
    return UserRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                   q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()};
}

// A snapshot of every row, numbered order and eight columns each joined by '|'. Comparing
// snapshots before and after proves a refused action changed nothing, hashes included.
QStringList usersTable()
{
    QStringList out;
    QSqlQuery q = qvn::Statement::run("SELECT * FROM Usuarios ORDER BY vendedor_id");
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << q.value(c).toString();
        out << cells.join('|');
    }
    return out;
}

}  // namespace

// Drives Adm_Usuarios through UserWindowTest; ana holds the number of the user added in init.
class AdmUsuariosTest : public QObject, public UserWindowTest<Adm_Usuarios> {
    Q_OBJECT

    int ana = 0;

    // Searches column 1, the login, for an exact match and returns -1 when it is absent. The grid
    // holds what was last loaded, so rows written elsewhere appear only after a reload.
    int gridRowOf(const QString &login) const
    {
        const QAbstractItemModel *m = window->Grilla->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == login)
                return r;
        return -1;
    }

    // Clicks the user's row in the grid (the login name's cell, or another), as the administrator does.
    void choose(const QString &login, int column = 1)
    {
        // A missing login fails the test here.
        const int row = gridRowOf(login);
        QVERIFY2(row >= 0, qPrintable(login));
        // The click lands on the cell's centre in the viewport, so the view's own mouse handling
        // selects the row, as it would for a user.
        const QRect cell = window->Grilla->visualRect(window->Grilla->model()->index(row, column));
        QTest::mouseClick(window->Grilla->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Types the boxes (after emptying them) and picks the profile by its first letter.
    void type(const QString &login, const QString &fullName, const QString &profile, const QString &address = {},
              const QString &phone = {})
    {
        // keyClicks appends to what is already there, so every box is cleared first.
        for (QLineEdit *b : {window->t_nom_usu, window->t_nombres, window->t_dir, window->t_tel})
            b->clear();
        QTest::keyClicks(window->t_nom_usu, login);
        QTest::keyClicks(window->t_nombres, fullName);
        // Typing one letter into the combo picks the first item that starts with it: "U" picks
        // Usuario, "A" picks Administrador. An empty profile leaves the current choice alone.
        if (!profile.isEmpty())
            QTest::keyClicks(window->c_tipo, profile.left(1));
        QTest::keyClicks(window->t_dir, address);
        QTest::keyClicks(window->t_tel, phone);
    }

    // The eight boxes in the grid's column order, with the tick written as "Si" or "No" like the
    // stored activo.
    QStringList boxes() const
    {
        return {window->t_nro_usu->text(), window->t_nom_usu->text(), window->t_nombres->text(),
                window->c_tipo->currentText(), window->t_dir->text(), window->t_tel->text(),
                window->chk_uso->isChecked() ? "Si" : "No", window->t_clave->text()};
    }

private slots:
    void init()
    {
        start();
        // Ana's password, Secreto1, differs from her login, so her password box stays masked.
        ana = addUser("ana", "Secreto1", 2, QStringLiteral("Ana Pérez"));
        // Resets a static value kept by Adm_Usuarios, so nothing set by one test reaches the next.
        Adm_Usuarios::g_usuario_adm() = {};
    }

    void cleanup() { stop(); }

    void loadsWithEveryUserAndNoPasswordInTheGrid()
    {
        open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Administracion de Usuarios"));
        const QAbstractItemModel *m = window->Grilla->model();
        // Two rows: the default administrator and ana.
        QCOMPARE(m->rowCount(), 2);
        QStringList headers;
        for (int c = 0; c < m->columnCount(); ++c)
            headers << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"ID", "Usuario", "Contraseña", "Perfil", "Nomre y Apellido", "Direccion",
                                       "Telefono", "Activo"}));
        // The password column is hidden and also carries no text, so no hash reaches the model.
        QVERIFY(window->Grilla->isColumnHidden(2));
        for (int r = 0; r < m->rowCount(); ++r)
            QCOMPARE(m->index(r, 2).data().toString(), QString());
        // Two profiles to choose from.
        QCOMPARE(window->c_tipo->count(), 2);
        QCOMPARE(window->c_tipo->currentIndex(), -1);   // no profile chosen yet
        QVERIFY(window->chk_uso->isChecked());
        QVERIFY(!window->t_nro_usu->isEnabled());
        QVERIFY(!window->t_clave->isEnabled());
    }

    // The active flag as another tool may have written it, in any letter
    // case: the window shows it as the login reads it (a value that is
    // neither "Si" nor "No" is not ticked, and does not keep its user out).
    void activeFlagInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("activo");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("loginRefused");
        QTest::newRow("Si") << "Si" << true << false;
        QTest::newRow("SI") << "SI" << true << false;
        QTest::newRow("si") << "si" << true << false;
        QTest::newRow("sI") << "sI" << true << false;
        QTest::newRow("No") << "No" << false << true;
        QTest::newRow("NO") << "NO" << false << true;
        QTest::newRow("no") << "no" << false << true;
        QTest::newRow("empty") << "" << false << false;
    }
    // The flag is stored as given by addUser's fifth argument.
    void activeFlagInAnyLetterCase()
    {
        QFETCH(QString, activo);
        QFETCH(bool, ticked);
        QFETCH(bool, loginRefused);
        addUser("rita", "rita1", 2, "Rita Importada", activo);
        open();
        // A fresh window starts ticked, before any user is chosen.
        QVERIFY(window->chk_uso->isChecked());
        choose("rita");
        QCOMPARE(window->t_nom_usu->text(), QStringLiteral("rita"));
        QCOMPARE(window->chk_uso->isChecked(), ticked);

        // The right password finds the user whatever the flag. activeFlag alone decides refusal:
        // "No" in any letter case counts as Inactive; an empty flag does not.
        const qvn::Result<std::optional<qvn::LoginUser>> found = qvn::findLoginUser("rita", "rita1");
        QVERIFY(found.ok() && found->has_value());
        QCOMPARE(qvn::activeFlag((*found)->activo) == qvn::ActiveFlag::Inactive, loginRefused);
    }

    // A new user is stored with the login name as password (hashed), logs in
    // with it, changes it, and then needs the new one.
    void newUserLogsInWithTheLoginNameThenChangesIt()
    {
        // The responder runs the lambda when the menu opens the window modally. window.reset lets
        // type() work on that dialog, and release hands it back before the menu's code ends it, so
        // it is not deleted twice.
        Central central;
        responder->clear();
        central.habilitotodo("1");
        responder->then([this](QDialog &d) {
            auto *w = qobject_cast<Adm_Usuarios *>(&d);
            window.reset(w);   // driven here; released before the menu's window ends
            type("O'Brien", "Pat O'Brien", "Usuario", "Calle 12 'B'", "555-1234");
            QTest::mouseClick(w->b_guardar, Qt::LeftButton);
            window.release();
            // Returning Rejected closes the dialog as if dismissed.
            return int(QDialog::Rejected);
        });
        central.menuItem("ingreso")->trigger();

        // The save shows exactly one message box, the confirmation.
        const QList<Shown> boxesShown = responder->shownOf("msgbox");
        QCOMPARE(boxesShown.size(), 1);
        QCOMPARE(boxesShown[0].text, QStringLiteral("OPERACION REALIZADA"));
        QCOMPARE(boxesShown[0].title, QStringLiteral("MODULO ADMINISTRACION"));
        QCOMPARE(boxesShown[0].icon, qvn::MsgIcon::Information);
        const auto row = userNamed("O'Brien");
        QVERIFY(row);
        QCOMPARE(row->nomyape, QStringLiteral("Pat O'Brien"));
        QCOMPARE(row->direccion, QStringLiteral("Calle 12 'B'"));
        QCOMPARE(row->telefono, QStringLiteral("555-1234"));
        // The profile "Usuario" is stored as "2"; "Administrador" is stored as "1".
        QCOMPARE(row->perfil, QStringLiteral("2"));
        QCOMPARE(row->activo, QStringLiteral("Si"));
        // An argon2id hash that does not hold the login name in plain text.
        QVERIFY(row->hash.startsWith("$argon2id$"));
        QVERIFY(!row->hash.contains("O'Brien"));

        // The first login uses the login name as the password.
        QCOMPARE(loginThroughMenu(*responder, central, "O'Brien", "O'Brien"), int(QDialog::Accepted));
        QCOMPARE(central.usuario, QStringLiteral("O'Brien"));
        // After this login the password change is usable and the user window is not.
        QVERIFY(central.isUsable("changepass"));
        QVERIFY(!central.isUsable("ingreso"));

        PasswordChange change;
        // typePasswords fills in old, new and confirmation, and records the name shown and the
        // dialog's result in change.
        responder->then(typePasswords("O'Brien", "Nueva-5", "Nueva-5", &change));
        central.menuItem("changepass")->trigger();
        QCOMPARE(change.nameShown, QStringLiteral("Pat O'Brien"));
        QCOMPARE(change.result, int(QDialog::Accepted));
        QCOMPARE(responder->texts().last(), QStringLiteral("Contraseña Cambiada Exitosamente."));

        // The old password no longer works. The login typed in another letter case is accepted
        // with the new one, so lookup ignores the login's case but not the password's.
        QCOMPARE(loginThroughMenu(*responder, central, "O'Brien", "O'Brien"), int(QDialog::Rejected));
        QCOMPARE(loginThroughMenu(*responder, central, "o'brien", "Nueva-5"), int(QDialog::Accepted));
    }

    void savedBoxesAreEmptiedAndTheGridShowsTheUser()
    {
        open();
        type("luis", "Luis Gomez", "Administrador", "Mitre 10", "4321");
        // Space clears the default tick, so the user is stored as "No".
        QTest::keyClick(window->chk_uso, Qt::Key_Space);   // not active
        QTest::mouseClick(window->b_guardar, Qt::LeftButton);
        // After a save the boxes are emptied and return to "Usuario" and a ticked "Si"; the grid
        // keeps no current row.
        QCOMPARE(boxes(), (QStringList{"", "", "", "Usuario", "", "", "Si", ""}));
        const auto row = userNamed("luis");
        QVERIFY(row);
        QCOMPARE(row->perfil, QStringLiteral("1"));
        QCOMPARE(row->activo, QStringLiteral("No"));
        QVERIFY(gridRowOf("luis") >= 0);
        QCOMPARE(window->Grilla->currentIndex().isValid(), false);
    }

    // Saving a login name that exists updates that user, whoever was chosen,
    // and resets the password to the login name; a rename adds a new user.
    void theLoginNameDecidesWhoIsSaved()
    {
        // Ana is chosen but "BETO" is typed. The save goes by the login name, so beto's row, found
        // regardless of letter case, is updated.
        const int beto = addUser("beto", "otraClave", 2, "Beto Ruiz");
        open();
        choose("ana");
        QCOMPARE(window->t_nro_usu->text(), QString::number(ana));
        type("BETO", "Roberto Ruiz", "Administrador");
        QTest::mouseClick(window->b_guardar, Qt::LeftButton);
        const auto updated = userNamed("BETO");
        QVERIFY(updated);
        QCOMPARE(updated->id, qint64(beto));
        QCOMPARE(updated->nomyape, QStringLiteral("Roberto Ruiz"));
        QCOMPARE(updated->perfil, QStringLiteral("1"));
        // The password is reset to the login as typed, "BETO".
        QVERIFY(qvn::verifyPassword(updated->hash, "BETO"));
        QCOMPARE(userNamed("ana")->nomyape, QStringLiteral("Ana Pérez"));

        choose("ana");
        // A login that no row has becomes a new user with a number above beto's; ana's row keeps
        // its password.
        type("anita", "Ana Perez", "Usuario");
        QTest::mouseClick(window->b_guardar, Qt::LeftButton);
        QVERIFY(userNamed("anita"));
        QVERIFY(userNamed("anita")->id > beto);
        QVERIFY(qvn::verifyPassword(userNamed("ana")->hash, "Secreto1"));   // the old row unchanged
    }

    void refusedSaves_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("message");
        const QString es = "Error, los campos: <Nombre de Usuario>,<Apellido y Nombre> y <Tipo de Usuario> no pueden "
                           "estar vacios. Introduzca los datos";
        const QString en = "Error, any field is empty: <UserName>,<First and Third Name> y <User Type> this fields "
                           "cannot be empty.";
        const QString admin = "Error, no puede ser borrado ni modificado el usuario Administrador por default, cambie "
                              "la clave de administrador.";
        // Language 1 gives the Spanish message and 2 the English one. "admin" in any letter case
        // is refused with a Spanish message, even in English.
        QTest::newRow("empty login") << 1 << "" << "Nadie" << "Usuario" << es;
        QTest::newRow("empty full name") << 1 << "nuevo" << "" << "Usuario" << es;
        QTest::newRow("no profile") << 1 << "nuevo" << "Nuevo Usuario" << "" << es;
        QTest::newRow("empty login, English") << 2 << "" << "Nadie" << "Usuario" << en;
        QTest::newRow("admin") << 1 << "admin" << "Otro" << "Usuario" << admin;
        QTest::newRow("Admin") << 1 << "Admin" << "Otro" << "Usuario" << admin;
        QTest::newRow("ADMIN, English") << 2 << "ADMIN" << "Otro" << "Administrador" << admin;
    }
    void refusedSaves()
    {
        QFETCH(int, lang);
        QFETCH(QString, login);
        QFETCH(QString, fullName);
        QFETCH(QString, profile);
        QFETCH(QString, message);
        qvn::session().lang = qint16(lang);
        // Snapshot taken before the window opens, compared after the refusal.
        const QStringList before = usersTable();
        open();
        type(login, fullName, profile, "Dir", "Tel");
        QTest::mouseClick(window->b_guardar, Qt::LeftButton);
        const QList<Shown> shown = responder->shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, QStringLiteral("error_box"));
        QCOMPARE(shown[0].text, message);
        QCOMPARE(usersTable(), before);
        // The default administrator's password is untouched.
        QVERIFY(qvn::verifyPassword(userNamed("admin")->hash, "zirav"));
        QCOMPARE(window->t_nom_usu->text(), login);   // the boxes keep what was typed
        QCOMPARE(window->t_nombres->text(), fullName);
    }

    void aFailedSaveShowsOnlyTheErrorAndKeepsTheBoxes()
    {
        // Every Usuarios insert fails with "disco lleno".
        execTrigger("CREATE TRIGGER no_users BEFORE INSERT ON Usuarios BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        const QStringList before = usersTable();
        open();
        type("nuevo", "Nuevo Usuario", "Usuario");
        QTest::mouseClick(window->b_guardar, Qt::LeftButton);
        // Only the error is shown, with no success box.
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        QVERIFY(responder->shown()[0].text.contains("disco lleno"));
        QCOMPARE(usersTable(), before);
        QCOMPARE(window->t_nom_usu->text(), QStringLiteral("nuevo"));
    }

    // The password box shows the login name only while it is the password.
    void thePasswordIsShownOnlyWhenItIsTheLoginName()
    {
        // Pepe's password equals his login, the state this window shows in plain text.
        addUser("pepe", "pepe", 2, "Pepe");
        open();
        choose("pepe");
        QCOMPARE(window->t_clave->echoMode(), QLineEdit::Normal);
        QCOMPARE(window->t_clave->text(), QStringLiteral("pepe"));
        choose("ana");
        QCOMPARE(window->t_clave->echoMode(), QLineEdit::Password);
        // Ana's password is not her login, so the box is masked and shows asterisks.
        QCOMPARE(window->t_clave->text(), QStringLiteral("********"));
        QCOMPARE(window->t_clave->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, window->t_clave),
                 int('*'));
        QCOMPARE(boxes().mid(0, 7), (QStringList{QString::number(ana), "ana", QStringLiteral("Ana Pérez"), "Usuario",
                                                 "", "", "Si"}));
        // "Nuevo" empties the boxes, but the profile shows "Usuario" and the tick comes back on.
        QTest::mouseClick(window->b_nuevo, Qt::LeftButton);
        QCOMPARE(boxes(), (QStringList{"", "", "", "Usuario", "", "", "Si", ""}));
        // After "Nuevo", the password button still acts on the last chosen user: ana stays masked,
        // and pepe, chosen later, is shown in plain text.
        QTest::mouseClick(window->b_password, Qt::LeftButton);
        QCOMPARE(window->t_clave->text(), QStringLiteral("********"));   // still the last chosen user, ana
        choose("pepe");
        QTest::mouseClick(window->b_nuevo, Qt::LeftButton);
        QTest::mouseClick(window->b_password, Qt::LeftButton);
        QCOMPARE(window->t_clave->echoMode(), QLineEdit::Normal);
        QCOMPARE(window->t_clave->text(), QStringLiteral("pepe"));
        // None of these steps shows a dialog.
        QCOMPARE(responder->shown().size(), 0);
    }

    // After "Nuevo" the same user is taken again by clicking another cell of its row.
    void anotherCellOfTheSameRowReadsTheUserAgain()
    {
        open();
        choose("ana");
        QTest::mouseClick(window->b_nuevo, Qt::LeftButton);
        QCOMPARE(boxes(), (QStringList{"", "", "", "Usuario", "", "", "Si", ""}));
        // Column 4 is the full name; clicking it still loads ana's row after "Nuevo" emptied the
        // boxes.
        choose("ana", 4);
        QCOMPARE(boxes().mid(0, 3), (QStringList{QString::number(ana), "ana", QStringLiteral("Ana Pérez")}));
    }

    void deletes_data()
    {
        // answer is the reply to the confirmation, or empty when no question is expected.
        QTest::addColumn<QString>("sales");   // table holding a sale of the user, or ""
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no sales, Yes") << "" << "Yes" << true;
        QTest::newRow("no sales, No") << "" << "No" << false;
        // A sale in ventas or ventas_historico blocks the delete before any question is asked.
        QTest::newRow("open sale") << "ventas" << "" << false;
        QTest::newRow("archived sale") << "ventas_historico" << "" << false;
        // Log rows and cash closes alone do not block the delete.
        QTest::newRow("only log rows and closes") << "logs_vendedores" << "Yes" << true;
    }
    void deletes()
    {
        QFETCH(QString, sales);
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        // One log row and one cash close, both for ana.
        if (sales == "logs_vendedores") {
            exec("INSERT INTO logs_vendedores VALUES (?, '2026-01-02 00:00:00', '10:00', 1, 0)", {ana});
            exec("INSERT INTO Cierre_Caja_Historial VALUES (1, ?, 10, 1, '2026-01-02 10:00:00')", {ana});
        } else if (!sales.isEmpty()) {
            // One sale by ana in the table named by the data row.
            exec(QString("INSERT INTO %1 (venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
                         "VALUES (7, 7, ?, '2026-01-02 10:00:00', 10, 5)").arg(sales),
                 {ana});
        }
        open();
        choose("ana");
        if (answer == "Yes")
            responder->answer(qvn::MsgAnswer::Yes);
        else if (answer == "No")
            responder->answer(qvn::MsgAnswer::No);
        QTest::mouseClick(window->b_eliminar, Qt::LeftButton);

        QStringList expected;
        // A blocking sale gives only the refusal; otherwise the question is asked, followed by the
        // success text when Yes deletes.
        if (!sales.isEmpty() && sales != "logs_vendedores") {
            expected << "No puede eliminar el usuario ya que posee entradas en otras tablas. Realice una Eliminacion "
                        "de Datos desde Configuracion Avanzada para eliminar todos los datos de la Base de Datos";
        } else {
            expected << "Esta seguro que desea ELIMINAR el USUARIO ana? ";
            if (deleted)
                expected << "La Eliminacion del usuario: ana ha sido exitosa. ";
        }
        QCOMPARE(responder->texts(), expected);
        QCOMPARE(bool(userNamed("ana")), !deleted);
        QCOMPARE(gridRowOf("ana") < 0, deleted);
        // The boxes are emptied however the delete ends.
        QCOMPARE(boxes(), (QStringList{"", "", "", "Usuario", "", "", "Si", ""}));   // emptied whatever the outcome
    }

    void aFailedDeleteSaysWhyAndKeepsTheUser()
    {
        // Every Usuarios delete fails with "disco lleno".
        execTrigger("CREATE TRIGGER kept BEFORE DELETE ON Usuarios BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        open();
        choose("ana");
        responder->answer(qvn::MsgAnswer::Yes);
        QTest::mouseClick(window->b_eliminar, Qt::LeftButton);
        // Two dialogs: the confirmation, then the error under "ATENCION".
        QCOMPARE(responder->shown().size(), 2);
        QVERIFY(responder->shown()[1].text.startsWith(
            "Se produjo el siguiente error al intentar eliminar un usuario: "));
        QVERIFY(responder->shown()[1].text.contains("disco lleno"));
        QCOMPARE(responder->shown()[1].title, QStringLiteral("ATENCION"));
        QVERIFY(userNamed("ana"));
        QVERIFY(gridRowOf("ana") >= 0);
    }

    void theDefaultAdministratorAndAnEmptyIdAreNotDeleted()
    {
        open();
        // Typing another login into the box does not get the default administrator deleted; the
        // refusal still comes.
        choose("admin");
        window->t_nom_usu->setText("otro");
        QTest::mouseClick(window->b_eliminar, Qt::LeftButton);
        // "Nuevo" empties the number, so the delete asks for a user to be chosen in the grid.
        QTest::mouseClick(window->b_nuevo, Qt::LeftButton);
        QTest::mouseClick(window->b_eliminar, Qt::LeftButton);
        QCOMPARE(responder->texts(), (QStringList{"No se puede eliminar el usuario ADMIN. ",
                                                  "Seleccione un usuario de la grilla para Eliminar "}));
        for (const Shown &s : responder->shown()) {
            QCOMPARE(s.title, QStringLiteral("OPERACION INVALIDA"));
            QCOMPARE(s.icon, qvn::MsgIcon::Critical);
        }
        QVERIFY(userNamed("admin"));
    }

    // Numbers of deleted users are not handed out again.
    void aNewUserNeverGetsADeletedUsersNumber()
    {
        // Admin 1, ana 2, gone 3. After gone is deleted, the next user gets 4, not 3.
        const int gone = addUser("gone", "x", 2, "Gone");
        open();
        choose("gone");
        responder->answer(qvn::MsgAnswer::Yes);
        QTest::mouseClick(window->b_eliminar, Qt::LeftButton);
        QVERIFY(!userNamed("gone"));
        type("nuevo", "Nuevo", "Usuario");
        QTest::mouseClick(window->b_guardar, Qt::LeftButton);
        QCOMPARE(userNamed("nuevo")->id, qint64(gone + 1));
    }

    void aUserWithALargeNumberIsDeletedByThatNumber()
    {
        // Written straight in with number 40000 and an empty hash.
        exec("INSERT INTO Usuarios (vendedor_id, usuario, \"contraseña\", perfil, nomyape, activo) "
             "VALUES (40000, 'lejano', '', 2, 'Lejano', 'Si')");
        open();
        choose("lejano");
        // The number box shows the whole number, and the delete uses it.
        QCOMPARE(window->t_nro_usu->text(), QStringLiteral("40000"));
        responder->answer(qvn::MsgAnswer::Yes);
        QTest::mouseClick(window->b_eliminar, Qt::LeftButton);
        QCOMPARE(responder->texts().last(), QStringLiteral("La Eliminacion del usuario: lejano ha sido exitosa. "));
        QVERIFY(!userNamed("lejano"));
    }

    void englishCaptionsButSpanishDeleteMessages()
    {
        // In English the captions change, but the title, the delete button, Label9 and the delete
        // messages stay in Spanish.
        qvn::session().lang = 2;
        open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Administracion de Usuarios"));
        QCOMPARE(window->Frame2->title(), QStringLiteral("User Data"));
        QCOMPARE(window->Frame1->title(), QStringLiteral("Users in Database"));
        QCOMPARE(window->b_nuevo->text(), QStringLiteral("New"));
        QCOMPARE(window->b_guardar->text(), QStringLiteral("Save"));
        QCOMPARE(window->b_eliminar->text(), QStringLiteral("Eliminar"));
        QCOMPARE(window->b_password->text(), QStringLiteral("Gen Password"));
        QCOMPARE(window->lvButtons_H1->text(), QStringLiteral("Refresh"));
        QCOMPARE(window->b_salir->text(), QStringLiteral("Exit"));
        QCOMPARE(window->findChild<QLabel *>("Label2")->text(), QStringLiteral("UserName: "));
        QCOMPARE(window->findChild<QLabel *>("Label3")->text(), QStringLiteral("First and Second Name: "));
        QVERIFY(window->Label9->text().startsWith("Para seleccionar"));

        choose("ana");
        // Saving ana's own login updates her row, yet the message still says a new user was
        // created.
        type("ana", "Ana Perez", "Usuario");
        QTest::mouseClick(window->b_guardar, Qt::LeftButton);
        QCOMPARE(responder->shown().last().text, QStringLiteral("New User have been Created"));
        QCOMPARE(responder->shown().last().title, QStringLiteral("OPERATION COMPLETE"));
        choose("ana");
        responder->answer(qvn::MsgAnswer::No);
        QTest::mouseClick(window->b_eliminar, Qt::LeftButton);
        QCOMPARE(responder->shown().last().text, QStringLiteral("Esta seguro que desea ELIMINAR el USUARIO ana? "));
    }

    void refreshShowsRowsAddedElsewhere()
    {
        open();
        // Added after the window loaded, so the grid does not hold it until "Refresh" reloads it.
        addUser("otro", "x", 2, "Otro");
        QCOMPARE(gridRowOf("otro"), -1);
        QTest::mouseClick(window->lvButtons_H1, Qt::LeftButton);
        QVERIFY(gridRowOf("otro") >= 0);
    }
};

// QTEST_MAIN builds the application and runs each private slot, with init and cleanup around every
// test.
QTEST_MAIN(AdmUsuariosTest)
#include "adm_usuarios_test.moc"
