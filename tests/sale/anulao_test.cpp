// The ticket cancellation window and its reason dialog, driven by the keyboard.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include "data/Funciones.h"
#include "data/boletas.h"
#include "db/connection.h"
#include "db/errors.h"
#include "data/session.h"
#include "platform/regional.h"
#include "sale/Anulao_motivo.h"
#include "sale/anulao.h"
#include "support/ticket_rows.h"
#include "shell/Central.h"
#include "shell/Login_Mod.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/grocery_shop.h"
#include "support/triggers.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

// Drives the ticket cancellation window with keys and clicks against a shop holding two tickets:
// number 12, still open, and number 7, archived, both sold by the seller that init logs in. list()
// types a number and presses Return to show a ticket's lines. The cancel button then asks for
// confirmation in a message box and for a reason in Anulao_motivo, and the responder answers each
// in the order they appear. Each test checks what was shown and what reached the database: stock,
// cancelled rows, the seller log and the ticket tables; snapshot() is compared wherever nothing
// must change.
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Stock count of one product, read from the database on each call.
int stockOf(qint64 code)
{
    return value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {code}).toInt();
}

// Answers the reason dialog: each reason in turn is typed and the button
// pressed (a refused one is answered by the error dialog, recorded).
Responder::Handler giveReasons(const QStringList &reasons, QString *shownNumber = nullptr)
{
    // A handler for the responder; any dialog other than the reason dialog is rejected.
    return [reasons, shownNumber](QDialog &d) {
        auto *m = qobject_cast<Anulao_motivo *>(&d);
        if (!m)
            return int(QDialog::Rejected);
        // Keeps the ticket number the dialog shows, to check that it names the listed ticket.
        if (shownNumber)
            *shownNumber = m->lnum->text();
        // Each click either accepts the reason or brings up the error box, which the responder
        // records, and then the next reason is tried.
        for (const QString &reason : reasons) {
            m->tmotivo->setText(reason);
            m->banulao->click();
        }
        // Accepted only if one of the reasons was taken.
        return m->result();
    };
}

}  // namespace

class AnulaoTest : public QObject {
    Q_OBJECT

    GroceryShopRun m_shop;
    std::unique_ptr<anulao> m_window;
    int m_seller = 0;

    // The box is cleared first, so an empty text is listed with an empty box.
    void list(const QString &typed)
    {
        m_window->tNro->clear();
        QTest::keyClicks(m_window->tNro, typed);
        QTest::keyClick(m_window->tNro, Qt::Key_Return);
    }

private slots:
    void init()
    {
        m_seller = m_shop.start();
        // Open ticket 12 lists as Pan 2 for 10 and Leche 1 for 5, 15 in all; archived ticket 7
        // lists as Leche 3 for 18.
        addTicket(false, 12, 40, m_seller, QStringLiteral("2026-12-01 10:15:00"),
                  {{kBread, 2, 5, 5, 0}, {kMilk, 1, 5, 6, 1}});
        // The true flag puts ticket 7 among the archived tickets, as the table counts below show.
        addTicket(true, 7, 30, m_seller, QStringLiteral("2026-11-30 18:40:05"), {{kMilk, 3, 6, 6, 0}});
        qvn::session().usuario_id = QString::number(m_seller);
        qvn::session().usu_nom = QStringLiteral("Ana Paz");
        m_window = std::make_unique<anulao>();
        m_window->show();
    }

    void cleanup()
    {
        m_window.reset();
        m_shop.end();
    }

    void opensFromTheMenuWithCtrlD()
    {
        // Only the main window is used here, so the test window is dropped and the database closed
        // first.
        m_window.reset();
        qvn::closeDatabase();
        Central central;
        central.usuario_id = QString::number(m_seller);
        central.habilitotodo(QStringLiteral("2"));
        central.show();
        // The shortcut reaches the menu only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&central));
        QString caption;
        m_shop.responder->then([&caption](QDialog &d) {
            caption = d.windowTitle();
            return int(QDialog::Rejected);
        });
        QTest::keyClick(&central, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(m_shop.responder->shown().size(), 1);
        QCOMPARE(m_shop.responder->shown().first().kind, QStringLiteral("anulao"));
        QCOMPARE(caption, QStringLiteral("Anular una Venta"));
        g_ruta_bd().clear();
    }

    // Open and archived tickets are listed and cancelled alike; the ticket
    // cancelled is the one listed, whatever the number box says afterwards.
    void cancelsTheListedTicket_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");   // as logged
        QTest::addColumn<QString>("paid");    // as "Total a Pagado" shows it
        QTest::addColumn<QString>("saleDate");
        QTest::addColumn<QList<int>>("stockAfter");   // bread, milk
        // Stock after a cancellation gets back what the ticket sold. For ticket 12, bread goes 10
        // + 2 = 12 and milk 5 + 1 = 6; for ticket 7, milk goes 5 + 3 = 8 and bread stays 10.
        QTest::newRow("open") << "12" << QStringList{"Pan", "Leche"} << QStringList{"2", "1"}
                              << QStringList{"10", "5"} << "15" << "15" << "01/12/2026 10:15:00" << QList<int>{12, 6};
        QTest::newRow("archived") << "7" << QStringList{"Leche"} << QStringList{"3"} << QStringList{"18"} << "18"
                                  << "18" << "30/11/2026 18:40:05" << QList<int>{10, 8};
    }
    void cancelsTheListedTicket()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, descriptions);
        QFETCH(QStringList, quantities);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        QFETCH(QString, paid);
        QFETCH(QString, saleDate);
        QFETCH(QList<int>, stockAfter);

        list(number);
        QCOMPARE(items(m_window->l1), descriptions);
        QCOMPARE(items(m_window->l2), quantities);
        QCOMPARE(items(m_window->l3), amounts);
        QCOMPARE(m_window->ttotal->text(), paid);
        QCOMPARE(m_window->venta->text(), saleDate);
        QCOMPARE(m_window->usuario->text(), QStringLiteral("Ana Paz"));
        // A listed ticket enables the cancel button, and listing it shows no box.
        QVERIFY(m_window->anulaoButton->isEnabled());
        QVERIFY(m_shop.responder->shown().isEmpty());

        // The confirmation is answered Yes; after that, the reasons handler takes the reason
        // dialog.
        m_shop.responder->answer(qvn::MsgAnswer::Yes);
        QString shownNumber;
        // "ab" is refused as too short; the quoted reason is then accepted.
        m_shop.responder->then(giveReasons({QStringLiteral("ab"), QStringLiteral("cliente 'arrepentido'")}, &shownNumber));
        QTest::mouseClick(m_window->anulaoButton, Qt::LeftButton);

        const auto shown = m_shop.responder->shown();
        // Three boxes: the confirmation, the reason dialog, and the error box for "ab", which is
        // recorded after the dialog that raised it.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].title, QStringLiteral("Realizar Operacion de Anulado de Venta"));
        QCOMPARE(shown[0].text, QStringLiteral("Usted esta apunto de Anular una Venta Ingresada, Esta Seguro?"));
        QCOMPARE(shown[0].icon, qvn::MsgIcon::None);
        QCOMPARE(shown[1].kind, QStringLiteral("Anulao_motivo"));
        QCOMPARE(shown[1].title, QStringLiteral("Motivo de Anulacion de Boleta de Venta"));
        QCOMPARE(shown[2].kind, QStringLiteral("error_box"));
        QCOMPARE(shown[2].text,
                 QStringLiteral("Error al Ingresar el Motivo de Eliminacion. Ingresar un motivo válido."));
        QCOMPARE(shownNumber, number);

        QCOMPARE(stockOf(kBread), stockAfter[0]);
        QCOMPARE(stockOf(kMilk), stockAfter[1]);
        // One cancelled row for each ticket line, each holding the reason as typed, quotes
        // included.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Anulados WHERE venta_id = ? AND motivo = ?"),
                       {number.toInt(), QStringLiteral("cliente 'arrepentido'")}).toInt(),
                 descriptions.size());
        QCOMPARE(countRows(QStringLiteral("Anulados")), descriptions.size());
        // The seller log gets one type 3 row holding the ticket's total.
        QCOMPARE(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 3")).toDouble(),
                 qvn::parseNumber(total).value_or(-1));
        // Only the other ticket is left, in one table or the other.
        QCOMPARE(countRows(QStringLiteral("ventas")) + countRows(QStringLiteral("ventas_historico")), 1);

        // After cancelling, the stamp shows, the button is disabled and the lines stay listed.
        QVERIFY(m_window->Image1->isVisible());
        QVERIFY(!m_window->anulaoButton->isEnabled());
        QCOMPARE(items(m_window->l1), descriptions);

        // Cancelled: the number no longer names a ticket.
        m_shop.responder->clear();
        // Listing the same number again finds no ticket, hides the stamp and adds nothing to the
        // log.
        list(number);
        QCOMPARE(m_shop.responder->texts(),
                 QStringList{QStringLiteral("Error: No existe la boleta ingresada con el numero: ") + number});
        QVERIFY(!m_window->Image1->isVisible());
        QCOMPARE(countRows(QStringLiteral("logs_vendedores")), 1);
    }

    // A ticket of an older file, with amounts beyond the cent: each line's
    // amount is shown to the cent and the total logged is their sum, while
    // "Total a Pagado" is what the customer paid; "Usuario:" names the
    // ticket's seller, whoever is logged in.
    void amountsToTheCentAndTheSeller()
    {
        const int luis = addUser(QStringLiteral("luis"), QStringLiteral("luis"), 2, QString());
        addTicket(false, 20, 50, luis, QStringLiteral("2026-12-02 09:00:00"),
                  {{kBread, 1, 1.125, 1.25, 0.125}, {kMilk, -1, 0.655, 0.655, 0}, {kBread, 2, 1.125, 1.25, 0.25}});
        // The session's user name differs from the ticket's seller, so the label must come from
        // the ticket.
        qvn::session().usu_nom = QStringLiteral("Administrador");
        list(QStringLiteral("20"));
        // The three lines show 1,13, -0,66 and 2,25. They add to 2,72, which rounded up to 5 cents
        // gives the 2,75 to pay.
        QCOMPARE(items(m_window->l3), (QStringList{"1,13", "-0,66", "2,25"}));
        QCOMPARE(m_window->ttotal->text(), QStringLiteral("2,75"));
        QCOMPARE(m_window->usuario->text(), QStringLiteral("luis"));   // no full name: the login name
        // Listing another ticket switches the label to that ticket's seller, and listing 20 again
        // switches it back.
        list(QStringLiteral("12"));
        QCOMPARE(m_window->usuario->text(), QStringLiteral("Ana Paz"));
        list(QStringLiteral("20"));

        m_shop.responder->answer(qvn::MsgAnswer::Yes);
        m_shop.responder->then(giveReasons({QStringLiteral("devuelto")}));
        QTest::mouseClick(m_window->anulaoButton, Qt::LeftButton);
        // The logged amount is the sum of the rounded lines, 2,72, not the 2,75 paid.
        QCOMPARE(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 3")).toDouble(), 2.72);
        // The server and SQLite need different aggregate functions; in both, each cancelled row
        // keeps its line's amount rounded to the cent.
        QCOMPARE(value(onTestServer() ? QStringLiteral("SELECT string_agg(CAST(monto AS TEXT), ' ' ORDER BY anula_id) "
                                                       "FROM Anulados WHERE venta_id = 20")
                                      : QStringLiteral("SELECT group_concat(monto, ' ') FROM Anulados WHERE venta_id = 20"))
                     .toString(),
                 QStringLiteral("1.13 -0.66 2.25"));
        // The new button clears the seller label too.
        QTest::mouseClick(m_window->lvButtons_H1, Qt::LeftButton);
        QCOMPARE(m_window->usuario->text(), QString());
    }

    // "Total a Pagado" gives back what the customer paid: the ticket's total
    // rounded up to 5 cents, as the ticket asked for it; the lines, the
    // cancelled rows and the amount logged stay the lines' own.
    void paidIsTheTotalRoundedUpToFiveCents_data()
    {
        QTest::addColumn<QList<double>>("units");   // milk at each price, one unit a line
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<double>("logged");
        // 1,13 rounds up to 1,15; 0,99 + 2,97 = 3,96 rounds up to 4; 417,62 rounds up to 417,65;
        // 2,55 is already a multiple of 5 cents and stays.
        QTest::newRow("1,13") << QList<double>{1.13} << QStringList{"1,13"} << "1,15" << 1.13;
        QTest::newRow("3,96") << QList<double>{0.99, 2.97} << QStringList{"0,99", "2,97"} << "4" << 3.96;
        QTest::newRow("417,62") << QList<double>{400, 17.62} << QStringList{"400", "17,62"} << "417,65" << 417.62;
        QTest::newRow("a multiple of 5 cents") << QList<double>{2.5, 0.05} << QStringList{"2,5", "0,05"} << "2,55"
                                               << 2.55;
    }
    void paidIsTheTotalRoundedUpToFiveCents()
    {
        QFETCH(QList<double>, units);
        QFETCH(QStringList, amounts);
        QFETCH(QString, paid);
        QFETCH(double, logged);
        QList<TicketLine> lines;
        // One milk unit per line, so each line's amount is its price.
        for (double unit : units)
            lines << TicketLine{kMilk, 1, unit, unit, 0};
        addTicket(false, 30, 60, m_seller, QStringLiteral("2026-12-03 11:00:00"), lines);
        list(QStringLiteral("30"));
        QCOMPARE(items(m_window->l3), amounts);
        QCOMPARE(m_window->ttotal->text(), paid);

        m_shop.responder->answer(qvn::MsgAnswer::Yes);
        m_shop.responder->then(giveReasons({QStringLiteral("devuelto")}));
        QTest::mouseClick(m_window->anulaoButton, Qt::LeftButton);
        // The log and the cancelled rows both keep the lines' own sum, not the paid amount.
        QCOMPARE(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 3")).toDouble(), logged);
        QCOMPARE(value(QStringLiteral("SELECT sum(monto) FROM Anulados WHERE venta_id = 30")).toDouble(), logged);
        QCOMPARE(m_window->ttotal->text(), paid);   // still listed after the cancellation
    }

    void badNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // An empty or non-numeric number gets its own message and title. A negative or decimal
        // number passes that check, is looked up and is not found.
        const QString notNumeric = QStringLiteral("Error el numero de boleta debe ser un valor numerico");
        const QString unknown = QStringLiteral("Error: No existe la boleta ingresada con el numero: ");
        QTest::newRow("empty") << "" << notNumeric << "Atencion";
        QTest::newRow("letters") << "doce" << notNumeric << "Atencion";
        QTest::newRow("unknown") << "99" << unknown + "99" << "A T E N C I O N";
        QTest::newRow("negative") << "-12" << unknown + "-12" << "A T E N C I O N";
        QTest::newRow("decimal") << "12,5" << unknown + "12,5" << "A T E N C I O N";
    }
    void badNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, title);
        qvn::session().lang = 1;
        // Database state before listing, to show that nothing is written.
        const QStringList before = snapshot();
        list(typed);
        QCOMPARE(m_shop.responder->texts(), QStringList{message});
        QCOMPARE(m_shop.responder->shown().first().title, title);
        // A bad number clears the box, the lines and the total.
        QCOMPARE(m_window->tNro->text(), QString());
        QCOMPARE(m_window->l1->count(), 0);
        QCOMPARE(m_window->ttotal->text(), QStringLiteral("0"));

        // The cancel button then cancels nothing either.
        m_shop.responder->clear();
        // The button is forced on and the bad number typed back, to show that the button checks
        // the number again instead of cancelling.
        m_window->anulaoButton->setEnabled(true);
        m_window->tNro->setText(typed);
        QTest::mouseClick(m_window->anulaoButton, Qt::LeftButton);
        QCOMPARE(m_shop.responder->texts(), QStringList{message});
        QCOMPARE(snapshot(), before);
    }

    // Pressed before any listing, the button lists the typed number first.
    void cancelWithoutListingShowsTheTicketFirst()
    {
        QTest::keyClicks(m_window->tNro, QStringLiteral("12"));
        QStringList listedWhenAsked;
        // The confirmation handler records what is listed when it is asked, then answers No.
        m_shop.responder->then([this, &listedWhenAsked](QDialog &) {
            listedWhenAsked = items(m_window->l1);
            return int(QMessageBox::No);
        });
        QTest::mouseClick(m_window->anulaoButton, Qt::LeftButton);
        QCOMPARE(listedWhenAsked, (QStringList{"Pan", "Leche"}));
        // After the No the box is emptied and nothing is cancelled.
        QCOMPARE(m_window->tNro->text(), QString());
        QCOMPARE(countRows(QStringLiteral("Anulados")), 0);
    }

    // Listed 12, answered No, then 777 typed: the button lists 777 (which
    // does not exist) instead of cancelling 12; then 7 typed over the listed
    // 12 is listed and cancelled, 12 stays.
    void cancelsWhatTheBoxShows()
    {
        list(QStringLiteral("12"));
        m_shop.responder->answer(qvn::MsgAnswer::No);
        // Enter on the focused button starts a cancellation, and the No stops it after the one
        // box.
        QTest::keyClick(m_window->anulaoButton, Qt::Key_Return);
        QCOMPARE(m_shop.responder->shown().size(), 1);
        QCOMPARE(m_window->tNro->text(), QString());
        QCOMPARE(items(m_window->l1), (QStringList{"Pan", "Leche"}));

        m_shop.responder->clear();
        const QStringList before = snapshot();
        // 777 goes into the emptied box, and the button looks it up instead of cancelling the 12
        // still listed.
        QTest::keyClicks(m_window->tNro, QStringLiteral("777"));
        QTest::mouseClick(m_window->anulaoButton, Qt::LeftButton);
        QCOMPARE(m_shop.responder->texts(),
                 QStringList{QStringLiteral("Error: No existe la boleta ingresada con el numero: 777")});
        QCOMPARE(snapshot(), before);
        // The failed look-up also clears the lines of ticket 12.
        QCOMPARE(m_window->l1->count(), 0);

        list(QStringLiteral("12"));
        // The box is changed without pressing Return while ticket 12's lines are shown.
        m_window->tNro->setText(QStringLiteral("7"));
        m_shop.responder->clear();
        QStringList listedWhenAsked;
        m_shop.responder->then([this, &listedWhenAsked](QDialog &) {
            listedWhenAsked = items(m_window->l1);
            return int(QMessageBox::Yes);
        });
        // The two handlers are queued in order: first the confirmation, then the reason dialog.
        m_shop.responder->then(giveReasons({QStringLiteral("la otra")}));
        QTest::mouseClick(m_window->anulaoButton, Qt::LeftButton);
        // When the confirmation is asked, the window already shows ticket 7's single Leche line.
        QCOMPARE(listedWhenAsked, QStringList{"Leche"});
        QCOMPARE(countRows(QStringLiteral("ventas")), 1);          // 12 stays
        QCOMPARE(countRows(QStringLiteral("ventas_historico")), 0);  // 7 is cancelled
    }

    // After a listing the cancel button has the focus, shows it, and Enter
    // presses it.
    void enterPressesTheFocusedButton()
    {
        // The focus checks need this window to be the active one.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        list(QStringLiteral("12"));
        QVERIFY(m_window->anulaoButton->hasFocus());
        // The keyboard focus-change attribute makes the focused button show its focus frame.
        QVERIFY(m_window->testAttribute(Qt::WA_KeyboardFocusChange));
        m_shop.responder->answer(qvn::MsgAnswer::No);
        QTest::keyClick(m_window->anulaoButton, Qt::Key_Return);
        QCOMPARE(m_shop.responder->texts(),
                 QStringList{QStringLiteral("Usted esta apunto de Anular una Venta Ingresada, Esta Seguro?")});
    }

    void answerNoWritesNothing()
    {
        list(QStringLiteral("12"));
        const QStringList before = snapshot();
        m_shop.responder->answer(qvn::MsgAnswer::No);
        QTest::mouseClick(m_window->anulaoButton, Qt::LeftButton);
        QCOMPARE(m_shop.responder->shown().size(), 1);
        QCOMPARE(snapshot(), before);
        // The No empties the number box but keeps the lines and leaves the button enabled.
        QCOMPARE(m_window->tNro->text(), QString());
        QCOMPARE(items(m_window->l1), (QStringList{"Pan", "Leche"}));
        QVERIFY(m_window->anulaoButton->isEnabled());
    }

    void failedCancellationChangesNothing()
    {
        // Every insert of a cancelled row aborts, so the cancellation fails.
        execTrigger(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Anulados "
                            "BEGIN SELECT RAISE(ABORT, 'sin espacio'); END"));
        list(QStringLiteral("12"));
        const QStringList before = snapshot();
        m_shop.responder->answer(qvn::MsgAnswer::Yes);
        m_shop.responder->then(giveReasons({QStringLiteral("roto")}));
        QTest::mouseClick(m_window->anulaoButton, Qt::LeftButton);
        // Nothing of the failed cancellation stays, stock included, and exactly one error box
        // carries the database message.
        QCOMPARE(snapshot(), before);
        const auto errors = m_shop.responder->shownOf(QStringLiteral("error_box"));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().text.startsWith(QStringLiteral("Error en la Funcion. Descrip: ")));
        QVERIFY(!m_window->Image1->isVisible());
        QVERIFY(m_window->anulaoButton->isEnabled());
    }

    void newClearsTheWindow()
    {
        list(QStringLiteral("12"));
        QTest::mouseClick(m_window->lvButtons_H1, Qt::LeftButton);
        QCOMPARE(m_window->l1->count(), 0);
        QCOMPARE(m_window->l3->count(), 0);
        QCOMPARE(m_window->ttotal->text(), QStringLiteral("0"));
        QCOMPARE(m_window->tNro->text(), QString());
        QVERIFY(!m_window->anulaoButton->isEnabled());
        // venta_nro tests false once the window is cleared.
        QVERIFY(!m_window->venta_nro);
    }

    void reasonDialogOnlyClosesWithAReason_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("accepted");
        // At least three characters, blanks counted: "no" is refused, while three blanks and a
        // text with a quote are taken.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("two characters") << "no" << false;
        QTest::newRow("three blanks") << "   " << true;
        QTest::newRow("apostrophe") << "d'oh" << true;
    }
    void reasonDialogOnlyClosesWithAReason()
    {
        QFETCH(QString, reason);
        QFETCH(bool, accepted);
        // A prior value shows whether a refused reason leaves the global untouched.
        g_motivo_anulacion() = QStringLiteral("previous");
        Anulao_motivo dialog(QStringLiteral("12"));
        dialog.show();
        QCOMPARE(dialog.lnum->text(), QStringLiteral("12"));
        QCOMPARE(dialog.Label12->text(), QStringLiteral("Ingrese un Motivo para eliminar la boleta Nº"));
        // The dialog has no close button, and neither Escape nor close() hides it; only an
        // accepted reason ends it.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        QVERIFY(dialog.isVisible());

        QTest::keyClicks(dialog.tmotivo, reason);
        QTest::mouseClick(dialog.banulao, Qt::LeftButton);
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        // An accepted reason is stored in the global exactly as typed.
        QCOMPARE(g_motivo_anulacion(), accepted ? reason : QStringLiteral("previous"));
        // A refused reason brings up exactly one error box.
        QCOMPARE(m_shop.responder->shownOf(QStringLiteral("error_box")).size(), accepted ? 0 : 1);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(AnulaoTest)
#include "anulao_test.moc"
