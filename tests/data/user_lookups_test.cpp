// The shared look-ups of users, suppliers, categories and company data, and
// the choice lists they fill.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "widgets/Adm_Usuarios_Mod.h"
#include "data/Funciones.h"
#include "widgets/Funciones_usuarios.h"
#include "db/errors.h"
#include "data/session.h"
#include "widgets/choices.h"
#include "support/fixture.h"

using Filler = std::function<qvn::ChoiceList()>;
Q_DECLARE_METATYPE(Filler)

namespace {

// Pairs a filler's name as text with the function itself, so a data row can name a filler by a
// plain string and the test function can look it up.
struct Filled {
    const char *name;
    Filler filler;
};

// Every list filler, by name.
const QList<Filled> &fillers()
{
    // Built once, on the first call, and shared by every later call; each name is spelled exactly
    // as the function it holds, because fillerNamed matches names byte for byte.
    static const QList<Filled> all = {
        {"CargoRubros", CargoRubros},
        {"CargoRubros_Aumento", CargoRubros_Aumento},
        {"CargoRubros_REP", CargoRubros_REP},
        {"CargoRubros_List_Prod", CargoRubros_List_Prod},
        {"CargoRubrosConfig", CargoRubrosConfig},
        {"CargoVendedoresCombo", CargoVendedoresCombo},
        {"CargoVendedoresCombo2", CargoVendedoresCombo2},
        {"CargoVendedoresCombo3", CargoVendedoresCombo3},
        {"CargoVendedoresCombo4", CargoVendedoresCombo4},
        {"CargoVendedoresCombo5", CargoVendedoresCombo5},
        {"CargoVendedoresCombo6", CargoVendedoresCombo6},
        {"Todos_usuarios_rep", Todos_usuarios_rep},
        {"meto_prove", meto_prove},
        {"Todos_usuarios", Todos_usuarios},
    };
    return all;
}

// Searches the list in order and compares with qstrcmp, so case counts. With no match it returns
// an empty std::function, and calling that throws std::bad_function_call, so a misspelled name in
// a data row fails its test instead of passing unnoticed.
Filler fillerNamed(const char *name)
{
    for (const Filled &f : fillers())
        if (qstrcmp(f.name, name) == 0)
            return f.filler;
    return {};
}

}  // namespace

class UserLookupsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qvn::test::Environment> env;
    // Every message the error reporter receives during one test; init clears it, so each test sees
    // only its own reports.
    QStringList reported;
    // Ids handed back by addUser, compared against what the look-ups return.
    int ana = 0, beto = 0, obrien = 0;

private slots:
    // Each test gets a fresh database and a default session, then the same rows: two categories,
    // three users and three suppliers. Beto and 'Viejo Proveedor' are inactive, and 'Lacteos
    // Norte' is active with a lowercase 'si', so the lists show whether the active check ignores
    // case.
    void init()
    {
        env = std::make_unique<qvn::test::Environment>();
        env->freshDatabase();
        reported.clear();
        // Captures this; cleanup removes the reporter before the environment goes, so no later
        // report reaches a finished test.
        qvn::setErrorReporter([this](const QString &m) { reported << m; });
        // Resetting the whole session first keeps a language or user set by an earlier test from
        // leaking into this one.
        qvn::session() = qvn::SessionState();
        qvn::session().lang = 1;
        qvn::session().usuario = "admin";
        qvn::test::addCategory("Bebidas", 10);
        qvn::test::addCategory("Almacen", 0);
        ana = qvn::test::addUser("ana", "Secreto1", 2, QStringLiteral("Ana Pérez"));
        beto = qvn::test::addUser("Beto", "clave", 2, "Beto Inactivo", "No");
        // A name with an apostrophe checks that quoted text is looked up and listed intact.
        obrien = qvn::test::addUser("obrien", "x", 2, "Juan O'Brien");
        qvn::test::exec("INSERT INTO Proveedores (proveedor_nombre, activo) VALUES ('Distribuidora Sur', 'Si'), "
                        "('Viejo Proveedor', 'No'), ('Lacteos Norte', 'si')");
    }
    void cleanup()
    {
        qvn::setErrorReporter({});
        env.reset();
    }

    void firstEntries_data()
    {
        QTest::addColumn<QString>("filler");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("selectFirst");
        const QStringList categories = {"Bebidas", "Almacen"};
        const QStringList sellers = {"Administrador", QStringLiteral("Ana Pérez"), "Juan O'Brien"};
        QTest::newRow("CargoRubros") << "CargoRubros" << 1 << categories << false;
        QTest::newRow("CargoRubros_Aumento") << "CargoRubros_Aumento" << 1 << categories << false;
        QTest::newRow("CargoRubros_REP") << "CargoRubros_REP" << 1 << categories << false;
        QTest::newRow("CargoRubros_List_Prod") << "CargoRubros_List_Prod" << 2 << QStringList("Todos") + categories
                                               << true;
        QTest::newRow("CargoRubrosConfig") << "CargoRubrosConfig" << 2 << QStringList("Seleccione") + categories
                                           << true;
        QTest::newRow("CargoVendedoresCombo, 1") << "CargoVendedoresCombo" << 1 << QStringList("Todos") + sellers
                                                 << true;
        QTest::newRow("CargoVendedoresCombo, 2") << "CargoVendedoresCombo" << 2
                                                 << QStringList("All Users") + sellers << true;
        QTest::newRow("CargoVendedoresCombo, 0") << "CargoVendedoresCombo" << 0
                                                 << QStringList("All Users") + sellers << true;
        QTest::newRow("CargoVendedoresCombo2") << "CargoVendedoresCombo2" << 2 << QStringList("Todos") + sellers
                                               << true;
        QTest::newRow("CargoVendedoresCombo3") << "CargoVendedoresCombo3" << 2 << QStringList("Todos") + sellers
                                               << true;
        QTest::newRow("CargoVendedoresCombo4") << "CargoVendedoresCombo4" << 2
                                               << QStringList("Seleccione") + sellers << true;
        QTest::newRow("CargoVendedoresCombo5") << "CargoVendedoresCombo5" << 2 << QStringList("Todos") + sellers
                                               << true;
        QTest::newRow("CargoVendedoresCombo6, 1") << "CargoVendedoresCombo6" << 1
                                                  << QStringList("Todos") + sellers << true;
        QTest::newRow("CargoVendedoresCombo6, 2") << "CargoVendedoresCombo6" << 2
                                                  << QStringList("All Users") + sellers << true;
        QTest::newRow("Todos_usuarios_rep") << "Todos_usuarios_rep" << 1
                                            << QStringList{"admin", "ana", "Beto", "obrien"} << false;
        // Only the two active suppliers, then the fixed "SIN ESPECIFICAR" entry last.
        QTest::newRow("meto_prove") << "meto_prove" << 1
                                    << QStringList{"Distribuidora Sur", "Lacteos Norte", "SIN ESPECIFICAR"}
                                    << false;
        QTest::newRow("Todos_usuarios") << "Todos_usuarios" << 1 << QStringList{"ana", "Beto", "obrien"}
                                        << false;
    }
    void firstEntries()
    {
        QFETCH(QString, filler);
        QFETCH(int, lang);
        QFETCH(QStringList, entries);
        QFETCH(bool, selectFirst);
        // The row holds an int, while the session's field takes a qint16.
        qvn::session().lang = qint16(lang);
        const qvn::ChoiceList list = fillerNamed(qPrintable(filler))();
        QCOMPARE(list.entries, entries);
        QCOMPARE(list.selectFirst, selectFirst);
        QVERIFY(reported.isEmpty());
    }

    // Each row drops the table its filler reads and gives the parts of the one message expected.
    // function() builds a whole message with no description. described() builds the prefix up to
    // "Descripcion: ", and the database's own error text plus `end` is expected to follow it.
    void errorTexts_data()
    {
        QTest::addColumn<QString>("filler");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("before");   // text before the error's description
        QTest::addColumn<QString>("after");    // text after it ("" when there is no description)
        auto function = [](const char *name) {
            return QStringLiteral("Error en la Funcion %1. Comunique el mensaje al Administrador")
                .arg(QLatin1String(name));
        };
        auto described = [](const char *name) {
            return QStringLiteral("Error en la Funcion %1. Descripcion: ").arg(QLatin1String(name));
        };
        const QString end = " Comunique el mensaje al Administrador";
        QTest::newRow("CargoRubros") << "CargoRubros" << "Rubros" << function("CargoRubros") << "";
        QTest::newRow("CargoRubros_Aumento") << "CargoRubros_Aumento" << "Rubros"
                                             << "Se produjo el siguiente error: " << "";
        QTest::newRow("CargoRubros_REP") << "CargoRubros_REP" << "Rubros" << function("CargoRubros_REP") << "";
        QTest::newRow("CargoRubros_List_Prod")
            << "CargoRubros_List_Prod" << "Rubros"
            << "Error en la Funcion.<CargoRubros_List_Prod>. Comunique el mensaje al Administrador" << "";
        QTest::newRow("CargoRubrosConfig") << "CargoRubrosConfig" << "Rubros" << function("CargoRubrosConfig")
                                           << "";
        // Fillers 2 to 5 report under the name CargoVendedoresCombo, so all of them expect the
        // same text as the first one.
        for (const char *n : {"CargoVendedoresCombo", "CargoVendedoresCombo2", "CargoVendedoresCombo3",
                              "CargoVendedoresCombo4", "CargoVendedoresCombo5"})
            QTest::newRow(n) << n << "Usuarios" << described("CargoVendedoresCombo") << end;
        QTest::newRow("CargoVendedoresCombo6") << "CargoVendedoresCombo6" << "Usuarios"
                                               << described("CargoVendedoresCombo6") << end;
        QTest::newRow("Todos_usuarios_rep") << "Todos_usuarios_rep" << "Usuarios" << function("Todos_usuarios_rep")
                                            << "";
        QTest::newRow("meto_prove") << "meto_prove" << "Proveedores" << function("meto_prove") << "";
        QTest::newRow("Todos_usuarios") << "Todos_usuarios" << "Usuarios" << function("Todos_usuarios") << "";
    }
    // The rule that is checked: with no "after" text and a "before" that does not end in ": ", the
    // message must equal "before" exactly. Otherwise it must start with "before", end with "after"
    // and hold at least one character between them. For example, CargoRubros_Aumento needs some
    // description after "Se produjo el siguiente error: ".
    void errorTexts()
    {
        QFETCH(QString, filler);
        QFETCH(QString, dropped);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // The table name is joined into the statement text; the rows only supply fixed names.
        qvn::test::exec("DROP TABLE " + dropped);
        const qvn::ChoiceList list = fillerNamed(qPrintable(filler))();
        QCOMPARE(reported.size(), 1);
        const QString message = reported.first();
        if (after.isEmpty() && !before.endsWith(": ")) {
            QCOMPARE(message, before);
        } else {
            QVERIFY2(message.startsWith(before), qPrintable(message));
            QVERIFY2(message.endsWith(after), qPrintable(message));
            QVERIFY2(message.size() > before.size() + after.size(), "the description is missing");
        }
        // On failure the filler hands back an empty list with nothing to select.
        QVERIFY(!list.selectFirst);
        QVERIFY(list.entries.isEmpty());
    }

    void noActiveSellerLeavesTheFirstEntry()
    {
        qvn::test::exec("UPDATE Usuarios SET activo = 'No'");
        QComboBox combo;
        fillChoices(&combo, CargoVendedoresCombo5());
        QCOMPARE(combo.count(), 1);
        QCOMPARE(combo.currentText(), QString("Todos"));
    }

    // fillChoices appends without clearing. Here the four entries of CargoVendedoresCombo4 follow
    // "anterior", giving 5 items, and selectFirst selects the list's first entry at index 1, not
    // the combo's first item.
    void comboKeepsWhatItHeldAndShowsTheFirstEntry()
    {
        QComboBox combo;
        combo.addItem("anterior");
        fillChoices(&combo, CargoVendedoresCombo4());
        QCOMPARE(combo.count(), 5);
        QCOMPARE(combo.itemText(0), QString("anterior"));
        QCOMPARE(combo.currentText(), QString("Seleccione"));
        QCOMPARE(combo.currentIndex(), 1);

        // CargoRubros selects nothing, so the combo keeps its current "anterior" and gains the two
        // categories: 3 items.
        QComboBox plain;
        plain.addItem("anterior");
        fillChoices(&plain, CargoRubros());
        QCOMPARE(plain.currentText(), QString("anterior"));   // no first entry: the text stays
        QCOMPARE(plain.count(), 3);

        // The list-widget form of fillChoices; CargoTipoUsuario gives the two profile names in
        // order.
        QListWidget list;
        fillChoices(&list, CargoTipoUsuario());
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.item(0)->text(), QString("Administrador"));
        QCOMPARE(list.item(1)->text(), QString("Usuario"));
    }

    // The look-ups by login and by full name match whatever the case, the non-ASCII é included,
    // and an apostrophe in a name is found. buscoNombreyApellido takes the id as text and also
    // finds the inactive Beto. The quoted text given to EXISTE_USUARIO matches no one. max_Usuario
    // returns obrien's id, the last one added.
    void userLookups()
    {
        QCOMPARE(busco_Vendedor_id("ANA"), qint64(ana));
        QCOMPARE(busco_nomyape_id(QStringLiteral("ana pérez")), qint64(ana));
        QCOMPARE(busco_nomyape_id("Juan O'Brien"), qint64(obrien));
        QCOMPARE(buscoNombreyApellido(QString::number(beto)), QString("Beto Inactivo"));
        QVERIFY(EXISTE_USUARIO("beto"));
        QVERIFY(!EXISTE_USUARIO("x' OR '1'='1"));
        QCOMPARE(max_Usuario(), qint64(obrien));
        // For ana, added with profile 2, the profile text expected is "Super Usuario", and the
        // full name given to addUser is expected in telefono, with apellido left empty.
        qvn::LegacyUser legacy;
        QVERIFY(Meto_Usuario("ana", &legacy));
        QCOMPARE(legacy.usuario, QString("ana"));
        QCOMPARE(legacy.perfilTexto, QString("Super Usuario"));
        QCOMPARE(legacy.telefono, QStringLiteral("Ana Pérez"));
        QVERIFY(legacy.apellido.isEmpty());
        // The supplier look-up ignores case, finds an inactive supplier as well, and maps the
        // fixed "SIN ESPECIFICAR" text to 0; ids 2 and 3 follow the insertion order in init.
        QCOMPARE(Busco_prove("lacteos norte"), qint64(3));
        QCOMPARE(Busco_prove("Viejo Proveedor"), qint64(2));
        QCOMPARE(Busco_prove(qvn::kSinEspecificar), qint64(0));
        QVERIFY(reported.isEmpty());
    }

    // Each row names a call that finds nothing and the one message it must report. Only
    // busco_nomyape_id adds a description, with two spaces before "Comunique".
    void userLookupFailures_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("message");
        QTest::newRow("busco_Vendedor_id")
            << "busco_Vendedor_id" << "Error en la Funcion busco_Vendedor_id. Comunique el mensaje al Administrador";
        QTest::newRow("busco_nomyape_id")
            << "busco_nomyape_id"
            << "Error en la Funcion busco_nomyape_id. Descripcion Error: No hay ningun registro activo.  Comunique "
               "el mensaje al Administrador";
        QTest::newRow("buscoNombreyApellido")
            << "buscoNombreyApellido"
            << "Error en la Funcion buscoNombreyApellido. Comunique el mensaje al Administrador";
        // An id that is no number gives the same message as an unknown id, not a name taken from
        // every user.
        QTest::newRow("buscoNombreyApellido, not a number")
            << "buscoNombreyApellido text"
            << "Error en la Funcion buscoNombreyApellido. Comunique el mensaje al Administrador";
        QTest::newRow("Meto_Usuario") << "Meto_Usuario"
                                      << "Error en la Funcion Meto_Usuario. Comunique el mensaje al Administrador";
    }
    // The call is chosen by the row's text, and its result is kept in a QVariant, so one check
    // covers every return type: an empty string, a zero id or false.
    void userLookupFailures()
    {
        QFETCH(QString, call);
        QFETCH(QString, message);
        QVariant result;
        if (call == "busco_Vendedor_id")
            result = busco_Vendedor_id("nadie");
        else if (call == "busco_nomyape_id")
            result = busco_nomyape_id("Nadie Nunca");
        else if (call == "buscoNombreyApellido")
            result = buscoNombreyApellido("999");
        else if (call == "buscoNombreyApellido text")
            result = buscoNombreyApellido("1 OR 1=1");
        else if (call == "Meto_Usuario")
            result = Meto_Usuario("nadie", nullptr);
        QCOMPARE(reported, QStringList{message});
        QVERIFY(result.toString() == "" || result.toString() == "0" || result.toString() == "false");
    }

    // The login name is compared without regard to case and the password exactly. Another user's
    // password, an unknown user, an empty password and quoted text all fail. The admin row relies
    // on the account that freshDatabase creates.
    void passwordOfAUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("matches");
        QTest::newRow("right") << "ana" << "Secreto1" << true;
        QTest::newRow("name in other capitals") << "ANA" << "Secreto1" << true;
        QTest::newRow("wrong") << "ana" << "Secreto2" << false;
        QTest::newRow("password in other capitals") << "ana" << "secreto1" << false;
        QTest::newRow("empty") << "ana" << "" << false;
        QTest::newRow("other user's password") << "beto" << "Secreto1" << false;
        QTest::newRow("unknown user") << "nadie" << "Secreto1" << false;
        QTest::newRow("quotes") << "ana' --" << "' OR '1'='1" << false;
        QTest::newRow("administrator") << "admin" << "zirav" << true;
    }
    void passwordOfAUser()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, matches);
        QCOMPARE(password_de_un_Usuario(user, password), matches);
        QVERIFY(reported.isEmpty());
    }

    // With the users' table gone the check answers false and reports one fixed message, with no
    // description.
    void passwordCheckFailure()
    {
        qvn::test::exec("DROP TABLE Usuarios");
        QVERIFY(!password_de_un_Usuario("ana", "Secreto1"));
        QCOMPARE(reported, QStringList{"Error en la Funcion password_de_un_Usuario. Comunique el mensaje al "
                                       "Administrador"});
    }

    // MetoDatosConfigEmpresa returns pairs of a box's object name and its text, in the order given
    // here. fillBoxes finds each line edit by its object name and sets its text. tnum and tini
    // carry input masks, and their text must still read exactly as stored.
    void companyData()
    {
        qvn::test::exec("UPDATE datosEmpresa SET nombreEmpresa = 'Kiosco Luna', direccion = 'Calle 1', "
                        "telefono = '555-0101', cuit = '20-1', ingresosBrutos = 'IB 9', fechaInicio = '01/03/2020', "
                        "numeracion_factura = '0002-'");
        const qvn::CompanyBoxes boxes = MetoDatosConfigEmpresa();
        const qvn::CompanyBoxes expected = {{"tnom", "Kiosco Luna"}, {"tdir", "Calle 1"}, {"ttel", "555-0101"},
                                            {"tcuit", "20-1"},       {"ting", "IB 9"},    {"tnum", "0002-"},
                                            {"tini", "01/03/2020"}};
        QCOMPARE(boxes, expected);
        QVERIFY(reported.isEmpty());

        QWidget window;
        for (const char *name : {"tnom", "tdir", "ttel", "tcuit", "ting"})
            (new QLineEdit(&window))->setObjectName(name);
        auto *tnum = new QLineEdit(&window);
        tnum->setObjectName("tnum");
        tnum->setInputMask("9999-");
        auto *tini = new QLineEdit(&window);
        tini->setObjectName("tini");
        tini->setInputMask("99/99/9999;_");
        fillBoxes(&window, boxes);
        QCOMPARE(window.findChild<QLineEdit *>("tnom")->text(), QString("Kiosco Luna"));
        QCOMPARE(tnum->text(), QString("0002-"));
        QCOMPARE(tini->text(), QString("01/03/2020"));
    }

    // A null telephone stops the list after the name and address, with one report of its own
    // wording. With no company row at all, the list is empty and one report is made.
    void companyDataStopsAtANull()
    {
        qvn::test::exec("UPDATE datosEmpresa SET nombreEmpresa = 'Kiosco Luna', telefono = NULL");
        const qvn::CompanyBoxes boxes = MetoDatosConfigEmpresa();
        QCOMPARE(boxes.size(), 2);   // tnom and tdir; the others keep their text
        QCOMPARE(boxes[0].second, QString("Kiosco Luna"));
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported[0].startsWith("Error en la <Funcion.MetoDatosConfigEmpresa>. Descripcion: "));
        QVERIFY(reported[0].endsWith(" Comunique el mensaje al Administrador"));

        reported.clear();
        qvn::test::exec("DELETE FROM datosEmpresa");
        QVERIFY(MetoDatosConfigEmpresa().isEmpty());
        QCOMPARE(reported.size(), 1);
    }

    // ExisteRegistro and DevuelvoId run a statement the caller wrote, with bound values. So the
    // quoted text is only a value, and the stored 'ana' is still found by 'ANA'. DevuelvoId gives
    // 0 both when no row is found and when max() over no rows yields null.
    void queriesTheCallerBuilt()
    {
        const QString byName = "SELECT vendedor_id FROM Usuarios WHERE usuario = ?";
        QVERIFY(ExisteRegistro(byName, {"ANA"}));
        QVERIFY(!ExisteRegistro(byName, {"ana' OR '1'='1"}));
        QCOMPARE(DevuelvoId(byName, {"beto"}), qint64(beto));
        QCOMPARE(DevuelvoId(byName, {"nadie"}), qint64(0));
        QCOMPARE(DevuelvoId("SELECT max(rubro_id) FROM Rubros WHERE rubro_id > ?", {100}), qint64(0));
        QVERIFY(reported.isEmpty());

        // When an error string is passed in, a failure is written into it and nothing is reported;
        // without one, ExisteRegistro reports the failure itself, as the last check shows.
        QString error;
        QVERIFY(!ExisteRegistro("SELECT * FROM NoSuchTable", {}, &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QCOMPARE(DevuelvoId("SELECT * FROM NoSuchTable", {}, &error), qint64(0));
        QVERIFY(!error.isEmpty());
        QVERIFY(reported.isEmpty());   // the caller reports it

        QVERIFY(!ExisteRegistro("SELECT * FROM NoSuchTable"));
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported[0].startsWith("Error en la Funcion ExisteRegistro. Descripcion: "));
    }
};

QTEST_MAIN(UserLookupsTest)
#include "user_lookups_test.moc"
