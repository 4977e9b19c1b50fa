// The basic configuration: each group stored by its button and read where
// the program reads it; the language recaptions the menus at once; the
// company data with its masks and checks.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QMenu>
#include <QRadioButton>
#include <QSqlQuery>
#include <memory>

#include "data/Funciones.h"
#include "data/cash_close.h"
#include "db/errors.h"
#include "sale/dravel.h"
#include "sale/pago.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/sale_window.h"
#include "support/triggers.h"
#include "user_windows.h"
#include "shell/Login.h"
#include "users/Configurator_Basico.h"

using namespace qvn::test;

namespace {

// Reads the seven config columns in the same order as sessionCopies, so a single expected list can
// check both; rows are appended in turn, so a second config row would lengthen the list and fail
// the comparisons.
QStringList configRow()
{
    QSqlQuery q = qvn::Statement::run("SELECT imp_ticket, imp_ticket_default, conf_desc, imp_desc, idioma, cant_por, c_caja "
                                "FROM config");
    QStringList out;
    while (q.next())
        for (int c = 0; c < 7; ++c)
            out << q.value(c).toString();
    return out;
}

// Returns the first nine columns of every datosEmpresa row in table order; companyData expects
// "1", then the name, address, phone, an empty fifth column, the tax id, the income number, the
// start date and the numbering.
QStringList companyRow()
{
    QSqlQuery q = qvn::Statement::run("SELECT * FROM datosEmpresa");
    QStringList out;
    while (q.next())
        for (int c = 0; c < 9; ++c)
            out << q.value(c).toString();
    return out;
}

// Session values formatted as numbers, in configRow's column order.
QStringList sessionCopies()
{
    const qvn::SessionState &s = qvn::session();
    return {QString::number(s.imp_ticket), QString::number(s.imp_ticket_def), QString::number(s.conf_desc),
            QString::number(s.imp_desc), QString::number(s.lang), QString::number(s.cant_por),
            QString::number(s.c_caja)};
}

// Picks a list entry by keys, as a user does with the keyboard.
void pick(QComboBox *combo, const QString &text)
{
    // Moves from Home down target times, as a keyboard user would; QVERIFY2 and QCOMPARE return
    // from pick only on failure, so the failure is recorded while the calling test goes on.
    combo->setFocus();
    const int target = combo->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), text);
}

// Clicks only when the state differs, since each click toggles the box; calling it twice with the
// same value is harmless.
void setChecked(QCheckBox *box, bool on)
{
    if (box->isChecked() != on)
        QTest::mouseClick(box, Qt::LeftButton);
}

}  // namespace

class ConfiguratorBasicoTest : public QObject, public UserWindowTest<Configurator_Basico> {
    Q_OBJECT

private slots:
    // Loads config into the session after the fresh start, because the window shows the session
    // copies and not the table.
    void init()
    {
        start();
        CargoConfiguracion(qvn::session());
    }

    void cleanup() { stop(); }

    // Chosen from the main window's menu: saving English recaptions the
    // menus and the window at once, with the message in English.
    void theLanguageSwitchRecaptionsTheMenusAtOnce()
    {
        // The main window starts with Spanish menus; the title prefix for language 1 is followed
        // by the logged user's name so its rebuild can be checked.
        Central central;
        central.habilitotodo("1");
        // As after a login: the title names the logged user in the language.
        central.setWindowTitle(loginTitlePrefix(1) + QStringLiteral("Maria Gomez"));
        QCOMPARE(central.menuTitle("sistem")->title(), QStringLiteral("CONFIGURACIONES"));
        QStringList seenWhileOpen;
        responder->clear();
        // The callback runs while the dialog is modal, so the captions read right after saving
        // prove the recaption happens before the window closes; returning Rejected then closes it.
        responder->then([&](QDialog &d) {
            auto *w = qobject_cast<Configurator_Basico *>(&d);
            d.show();
            pick(w->clang, "English");
            QTest::mouseClick(w->b_guard_idioma, Qt::LeftButton);
            seenWhileOpen << central.menuTitle("sistem")->title() << central.menuItem("conf_basicas")->text()
                          << w->Frame3->title() << w->guardo_panel->text() << w->b_guard_idioma->text()
                          << w->Label18->text() << w->windowTitle() << w->l4->text();
            return int(QDialog::Rejected);
        });
        central.menuItem("conf_basicas")->trigger();
        // The menus, Frame3, guardo_panel and l4 switch to English, but b_guard_idioma, Label18
        // and the window title keep their Spanish text.
        QCOMPARE(seenWhileOpen, (QStringList{"CONFIGURATION", "Basic", "PANNEL", "Save", "Guardar",
                                             "Empleados Ver Cierre Caja", "Modulo de Configuracion Basica",
                                             "Languaje: "}));
        const Shown message = responder->shownOf("msgbox").first();
        QCOMPARE(message.text, QStringLiteral("The Language of the System now is ENGLISH"));
        QCOMPARE(message.title, QStringLiteral("System Administration"));
        // Saving updates central.lang and config.idioma to 2 and rebuilds the window title in
        // English around the logged name.
        QCOMPARE(central.lang, qint16(2));
        QCOMPARE(configRow().at(4), QStringLiteral("2"));
        QCOMPARE(central.windowTitle(), QStringLiteral("QVN - QUORVANE  - ENGLISH VERSION - USERNAME: Maria Gomez"));

        // Reopened, the dialog shows English as the current language; choosing Español brings back
        // the Spanish message, menus and title, and idioma returns to 1.
        responder->clear();
        QString languageShown;
        responder->then([&](QDialog &d) {
            auto *w = qobject_cast<Configurator_Basico *>(&d);
            languageShown = w->clang->currentText();
            pick(w->clang, QStringLiteral("Español"));
            QTest::mouseClick(w->b_guard_idioma, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        central.menuItem("conf_basicas")->trigger();
        QCOMPARE(languageShown, QStringLiteral("English"));
        QCOMPARE(responder->shownOf("msgbox").first().text,
                 QStringLiteral("El idioma del Sistema ha sido configurado a ESPAÑOL"));
        QCOMPARE(responder->shownOf("msgbox").first().title, QStringLiteral("Configuracion del Sistema"));
        QCOMPARE(central.menuTitle("sistem")->title(), QStringLiteral("CONFIGURACIONES"));
        QCOMPARE(configRow().at(4), QStringLiteral("1"));
        QCOMPARE(central.windowTitle(), QStringLiteral("QVN - QUORVANE  - VERSION ESPAÑOL - USUARIO: Maria Gomez"));
    }

    void aFailedLanguageSaveSwitchesNothing()
    {
        // The trigger aborts every config update with "solo lectura": the error_box carries that
        // text, the session language stays 1, the counter passed to open stays 0, Frame3 keeps
        // "PANEL", and idioma is unchanged.
        execTrigger("CREATE TRIGGER locked BEFORE UPDATE ON config BEGIN SELECT RAISE(ABORT, 'solo lectura'); END");
        int recaptions = 0;
        open(nullptr, [&recaptions] { ++recaptions; });
        pick(window->clang, "English");
        QTest::mouseClick(window->b_guard_idioma, Qt::LeftButton);
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        QVERIFY(responder->shown()[0].text.contains("solo lectura"));
        QCOMPARE(qvn::session().lang, qint16(1));
        QCOMPARE(recaptions, 0);
        QCOMPARE(window->Frame3->title(), QStringLiteral("PANEL"));
        QCOMPARE(configRow().at(4), QStringLiteral("1"));
    }

    void loadsTheSessionCopies_data()
    {
        // Worked rows: an imp_ticket_default of 1 ticks o1 and 2 leaves it clear; an imp_desc of 2
        // still ticks chkImtDesc while a c_caja of 2 leaves its box clear; idioma 2 shows
        // "PANNEL", but idioma 0 selects English and keeps "PANEL".
        QTest::addColumn<QStringList>("config");   // the seven columns of config, in order
        QTest::addColumn<QStringList>("shown");    // Check_imp o1 ccant clang Check_desc chkImtDesc c_caja Frame3
        QTest::newRow("new shop") << QStringList{"1", "1", "1", "1", "1", "5", "1"}
                                  << QStringList{"1", "1", "5", QStringLiteral("Español"), "1", "1", "1", "PANEL"};
        QTest::newRow("all off, English") << QStringList{"0", "2", "0", "0", "2", "100", "0"}
                                          << QStringList{"0", "0", "100", "English", "0", "0", "0", "PANNEL"};
        QTest::newRow("language 0 keeps the design captions")
            << QStringList{"1", "2", "0", "2", "0", "50", "2"}
            << QStringList{"1", "0", "50", "English", "0", "1", "0", "PANEL"};
        QTest::newRow("a step set elsewhere") << QStringList{"1", "1", "1", "1", "1", "20", "1"}
                                              << QStringList{"1", "1", "20", QStringLiteral("Español"), "1", "1",
                                                             "1", "PANEL"};
    }
    void loadsTheSessionCopies()
    {
        QFETCH(QStringList, config);
        QFETCH(QStringList, shown);
        exec("UPDATE config SET imp_ticket = ?, imp_ticket_default = ?, conf_desc = ?, imp_desc = ?, idioma = ?, "
             "cant_por = ?, c_caja = ?",
             {config[0], config[1], config[2], config[3], config[4], config[5], config[6]});
        CargoConfiguracion(qvn::session());
        exec("UPDATE config SET cant_por = 5, idioma = 1");   // the window shows the session, not the table
        open();
        const auto on = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        QCOMPARE((QStringList{on(window->Check_imp->isChecked()), on(window->o1->isChecked()),
                              window->ccant->currentText(), window->clang->currentText(),
                              on(window->Check_desc->isChecked()), on(window->chkImtDesc->isChecked()),
                              on(window->c_caja->isChecked()), window->Frame3->title()}),
                 shown);
        // o1 and Option1 are the two answers of one choice, so exactly one is ticked.
        QVERIFY(window->o1->isChecked() != window->Option1->isChecked());
    }

    // Each group stored by its own button, then read back into the session.
    void eachGroupIsStoredAndReadBack_data()
    {
        // The test changes every control, yet only the clicked group's columns move from the
        // defaults 1 1 1 1 1 5 1: guardo_panel stores the step, Requerir stores the ticket pair 0
        // and 2, and Requerir2 stores conf_desc, imp_desc and c_caja as 0.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("config");
        QTest::newRow("step 50") << "guardo_panel" << "Se han realizados los cambios para la cantidad por Defecto"
                                 << QStringList{"1", "1", "1", "1", "1", "50", "1"};
        QTest::newRow("ticket question off, default No")
            << "Requerir" << "Se han configurado la impresion de tickets"
            << QStringList{"0", "2", "1", "1", "1", "5", "1"};
        QTest::newRow("discount boxes cleared") << "Requerir2" << "Se han configurado los descuentos"
                                                << QStringList{"1", "1", "0", "0", "1", "5", "0"};
    }
    void eachGroupIsStoredAndReadBack()
    {
        QFETCH(QString, group);
        QFETCH(QString, message);
        QFETCH(QStringList, config);
        open();
        pick(window->ccant, "50");
        setChecked(window->Check_imp, false);
        QTest::mouseClick(window->Option1, Qt::LeftButton);
        for (QCheckBox *b : {window->Check_desc, window->chkImtDesc, window->c_caja})
            setChecked(b, false);
        // The group's button is looked up by its object name.
        QTest::mouseClick(window->findChild<QPushButton *>(group), Qt::LeftButton);
        QCOMPARE(responder->texts(), QStringList{message});
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Configuracion del Sistema"));
        QCOMPARE(configRow(), config);
        // The save also updates the session, so the copies match the table.
        QCOMPARE(sessionCopies(), config);
    }

    // The ticket question is read by the payment window at each sale: it
    // follows the saved group (asked or not, and which answer is the default).
    void theTicketGroupReachesThePaymentWindow_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("defaultNo");
        QTest::addColumn<QString>("defaultButton");   // of the question; "" when it is not asked
        QTest::newRow("asked, Yes by default") << true << false << "Yes";
        QTest::newRow("asked, No by default") << true << true << "No";
        QTest::newRow("not asked") << false << true << "";
    }
    void theTicketGroupReachesThePaymentWindow()
    {
        QFETCH(bool, ask);
        QFETCH(bool, defaultNo);
        QFETCH(QString, defaultButton);
        // The saved pair decides whether the payment window asks its question and which button is
        // the default; window.reset() closes the configuration before the sale.
        open();
        setChecked(window->Check_imp, ask);
        QTest::mouseClick(defaultNo ? window->Option1 : window->o1, Qt::LeftButton);
        QTest::mouseClick(window->Requerir, Qt::LeftButton);
        window.reset();
        responder->clear();
        // Any question is answered No, and the recorded question keeps its default button.
        responder->answer(qvn::MsgAnswer::No);
        pago payment;
        payment.cargarVenta(7, {qvn::SaleLineValues{7790001, QStringLiteral("Cola"), 2, qvn::Money::fromCents(1000),
                                                        qvn::Money::fromCents(1000)}});
        payment.show();
        QTest::keyClick(payment.bvolver, Qt::Key_Return);
        const QList<Shown> questions = responder->shownOf("msgbox");
        // No question is recorded when asking is off.
        QCOMPARE(questions.size(), defaultButton.isEmpty() ? 0 : 1);
        if (!defaultButton.isEmpty())
            QCOMPARE(questions[0].defaultButton, defaultButton);
    }

    // The step is read at each key of the sale window: an open one uses the new one.
    void theNewStepWorksInAnOpenSaleWindow()
    {
        QMdiArea *area = nullptr;
        // The unique_ptr deletes the MDI area that openSaleWindow hands back when the test ends.
        dravel *sale = openSaleWindow(area);
        QVERIFY(sale);
        std::unique_ptr<QMdiArea> owner(area);
        QTest::keyClick(sale->tcodigo, '*');
        // With the starting step of 5, '*' brings the quantity to 6; after 100 is saved, '*' gives
        // 106 and '/' takes it back to 6, so the open window reads the new step.
        QCOMPARE(sale->tcant->text(), QStringLiteral("6"));
        open();
        pick(window->ccant, "100");
        QTest::mouseClick(window->guardo_panel, Qt::LeftButton);
        window.reset();
        QTest::keyClick(sale->tcodigo, '*');
        QCOMPARE(sale->tcant->text(), QStringLiteral("106"));
        QTest::keyClick(sale->tcodigo, '/');
        QCOMPARE(sale->tcant->text(), QStringLiteral("6"));
    }

    // The discount switch is read when a sale window opens, the cash-close
    // detail at each close: both follow the saved boxes.
    void theDiscountGroupReachesTheSaleWindowAndTheCashClose_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("cleared") << false;
        QTest::newRow("ticked") << true;
    }
    void theDiscountGroupReachesTheSaleWindowAndTheCashClose()
    {
        QFETCH(bool, on);
        // With profile "2", closeDetailPermitted follows the saved c_caja box, and a newly opened
        // sale window follows the saved Check_desc box.
        qvn::session().perfil = "2";
        open();
        setChecked(window->Check_desc, on);
        setChecked(window->c_caja, on);
        QTest::mouseClick(window->Requerir2, Qt::LeftButton);
        window.reset();
        QCOMPARE(qvn::closeDetailPermitted(qvn::session()), on);
        QMdiArea *area = nullptr;
        dravel *sale = openSaleWindow(area);
        QVERIFY(sale);
        std::unique_ptr<QMdiArea> owner(area);
        QCOMPARE(dravel::isOn(sale->descuento), on);
    }

    void aFailedGroupSaveShowsNoSuccess()
    {
        // When the save fails, only the error_box is shown, and both the session step and the
        // stored step stay at 5.
        execTrigger("CREATE TRIGGER locked BEFORE UPDATE ON config BEGIN SELECT RAISE(ABORT, 'solo lectura'); END");
        open();
        pick(window->ccant, "50");
        QTest::mouseClick(window->guardo_panel, Qt::LeftButton);
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
        QCOMPARE(qvn::session().cant_por, qint16(5));
        QCOMPARE(configRow().at(5), QStringLiteral("5"));
    }

    void companyData_data()
    {
        QTest::addColumn<QString>("name");
        // Digits typed into the date mask come out as "15/03/2020"; the numbering mask stores
        // "0002-" for "0002" and "    -" when nothing is typed.
        QTest::addColumn<QString>("date");     // typed into the masked box
        QTest::addColumn<QString>("number");   // typed into the masked box
        QTest::addColumn<QString>("refusal");  // "" when stored
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("storedNumber");
        const QString name = "Verifique la Empresa debe tener un nombre asignado y sea mayor a 2 caracteres.";
        const QString date = "Verifique la Fecha de Inicio de Actividad que sea Correcta.";
        QTest::newRow("quote in the name") << "D'Angelo SRL" << "15032020" << "0002" << "" << "15/03/2020"
                                           << "0002-";
        QTest::newRow("three characters, empty numbering") << "Kio" << "01012024" << "" << "" << "01/01/2024"
                                                           << "    -";
        // A name of two characters is refused while three are accepted; an impossible, empty or
        // half-typed date is refused with the date message.
        QTest::newRow("two characters") << "Ki" << "01012024" << "0001" << name << "" << "";
        QTest::newRow("31 February") << "Kiosco" << "31022024" << "0001" << date << "" << "";
        QTest::newRow("empty date") << "Kiosco" << "" << "0001" << date << "" << "";
        QTest::newRow("date half typed") << "Kiosco" << "1203" << "0001" << date << "" << "";
    }
    void companyData()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(QString, refusal);
        QFETCH(QString, storedDate);
        QFETCH(QString, storedNumber);
        // Taken first so that a refusal can be shown to leave the row untouched.
        const QStringList before = companyRow();
        open();
        QCOMPARE(window->tini->displayText(), QStringLiteral("__/__/____"));
        // The window opens with the stored values, so the five plain boxes are cleared before
        // typing.
        for (QLineEdit *b : {window->tnom, window->tdir, window->ttel, window->tcuit, window->ting})
            b->clear();
        QTest::keyClicks(window->tnom, name);
        QTest::keyClicks(window->tdir, "Av. O'Higgins 100");
        QTest::keyClicks(window->ttel, "4444-5555");
        QTest::keyClicks(window->tcuit, "30-12345678-9");
        QTest::keyClicks(window->ting, "901-123");
        // The cursor is moved to the start so the typed digits fill the mask from its first slot.
        window->tini->setFocus();
        window->tini->setCursorPosition(0);
        QTest::keyClicks(window->tini, date);
        window->tnum->clear();
        window->tnum->setCursorPosition(0);
        QTest::keyClicks(window->tnum, number);
        QTest::mouseClick(window->bguardo3, Qt::LeftButton);
        QCOMPARE(responder->shown().size(), 1);
        if (!refusal.isEmpty()) {
            QCOMPARE(responder->shown()[0].kind, QStringLiteral("error_box"));
            QCOMPARE(responder->shown()[0].text, refusal);
            QCOMPARE(companyRow(), before);
            return;
        }
        QCOMPARE(responder->shown()[0].text, QStringLiteral("Los datos fueron Guardados Correctamente."));
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Datos Actualizados"));
        QCOMPARE(companyRow(), (QStringList{"1", name, "Av. O'Higgins 100", "4444-5555", "", "30-12345678-9",
                                            "901-123", storedDate, storedNumber}));
        // Read back where the program reads it: the next opening shows it.
        open();
        QCOMPARE(window->tnom->text(), name);
        QCOMPARE(window->tini->displayText(), storedDate);
        QCOMPARE(window->tnum->displayText(), storedNumber);
    }

    // Keyboard only: Enter in a box presses nothing, Enter on the focused
    // button saves, as Space does.
    void enterOnTheFocusedButtonSaves()
    {
        // Enter inside tnom saves nothing, and the stored name stays at the fixture's "Mi
        // Comercio"; Enter on the focused bguardo3 saves once.
        open();
        window->tnom->clear();
        QTest::keyClicks(window->tnom, "Almacen Don Pepe");
        window->tini->setText("01/03/2020");
        QTest::keyClick(window->tnom, Qt::Key_Return);
        QVERIFY(responder->shown().isEmpty());
        QCOMPARE(companyRow()[1], QStringLiteral("Mi Comercio"));
        window->bguardo3->setFocus();
        QTest::keyClick(window->bguardo3, Qt::Key_Return);
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].text, QStringLiteral("Los datos fueron Guardados Correctamente."));
        QCOMPARE(companyRow()[1], QStringLiteral("Almacen Don Pepe"));
    }

    void aFailedCompanySaveShowsItsModule()
    {
        execTrigger("CREATE TRIGGER locked BEFORE UPDATE ON datosEmpresa BEGIN SELECT RAISE(ABORT, 'solo lectura'); END");
        const QStringList before = companyRow();
        open();
        window->tnom->setText("Kiosco");
        window->tini->setText("01/01/2024");
        QTest::mouseClick(window->bguardo3, Qt::LeftButton);
        QCOMPARE(responder->shown().size(), 1);
        // The error text names the module CONFIGURATORBASICO.BGUARDO3 between a fixed prefix and
        // suffix, and the row stays unchanged.
        QVERIFY(responder->shown()[0].text.startsWith(
            "Se produjo un Error en el modulo <CONFIGURATORBASICO.BGUARDO3> Descripcion: "));
        QVERIFY(responder->shown()[0].text.endsWith(" .Comunique este mensaje al Administrador"));
        QCOMPARE(companyRow(), before);
    }

    void englishCaptions()
    {
        qvn::session().lang = 2;
        open();
        // The window title stays Spanish even in English, while the labels, frames and buttons
        // switch.
        QCOMPARE(window->windowTitle(), QStringLiteral("Modulo de Configuracion Basica"));
        QCOMPARE(window->Label2->text(), QStringLiteral("BASIC CONFIGURATION"));
        QCOMPARE(window->Label17->text(),
                 QStringLiteral("Default quantity in the Sell Window for * and / button, for sum o rest"));
        QCOMPARE(window->fconf->title(), QStringLiteral("SELL WINDOW CONFIGURATION"));
        QCOMPARE(window->Frame2->title(), QStringLiteral("BUSINESS DETAILS CONFIGURATIONS (TO PRINT)"));
        QCOMPARE(window->companyLabels[3]->text(), QStringLiteral("Company Taxes Nº: "));
        QCOMPARE(window->b_salir->text(), QStringLiteral("Exit"));
        // Messages but the language one stay Spanish.
        pick(window->ccant, "50");
        QTest::mouseClick(window->guardo_panel, Qt::LeftButton);
        QCOMPARE(responder->texts(), QStringList{"Se han realizados los cambios para la cantidad por Defecto"});
    }
};

QTEST_MAIN(ConfiguratorBasicoTest)
#include "configurator_basico_test.moc"
