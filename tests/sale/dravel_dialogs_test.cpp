// The sale window's quantity dialog (F4) and ticket-number dialog (F12).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "data/Funciones.h"
#include "widgets/boletas.h"
#include "db/errors.h"
#include "data/session.h"
#include "sale/Anulao_motivo.h"
#include "sale/Dravel_Nro_Bol.h"
#include "sale/dravel_cant.h"
#include "support/ticket_rows.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/grocery_shop.h"
#include "support/responder.h"

using namespace qvn::test;

// Each test starts from a shop prepared by `m_shop` in `init` and ends it in `cleanup`, so every
// data row sees the same two tickets and the same stock. The responder records each message box
// shown and answers the next dialog, so tests read the messages through it.
class DravelDialogsTest : public QObject {
    Q_OBJECT

    GroceryShopRun m_shop;

private slots:
    void init()
    {
        const int seller = m_shop.start();
        // Ticket 12 is added with false and ticket 7 with true; the cancel test treats 12 as the
        // open ticket and 7 as the archived one. Both sell `kBread`, 2 units on 12 and 3 on 7, so
        // cancelling each gives a different stock.
        addTicket(false, 12, 40, seller, QStringLiteral("2026-12-01 10:15:00"), {{kBread, 2, 5, 5, 0}});
        addTicket(true, 7, 30, seller, QStringLiteral("2026-11-30 18:40:05"), {{kBread, 3, 5, 5, 0}});
        // The session acts as the seller who made both tickets, and the cancellations logged in
        // `logs_vendedores` are made under it.
        qvn::session().usuario_id = QString::number(seller);
    }

    void cleanup()
    {
        // Runs after every test function and data row, so no database state or recorded message
        // carries into the next one.
        m_shop.end();
    }

    // The quantity dialog is Spanish whatever the language.
    void quantityCaptions_data()
    {
        QTest::addColumn<int>("lang");
        // Only 1 and 2 are tried here. The expected captions below are the same for both, which is
        // the point of the test.
        QTest::newRow("spanish") << 1;
        QTest::newRow("english") << 2;
    }
    void quantityCaptions()
    {
        QFETCH(int, lang);
        qvn::session().lang = qint16(lang);
        QString unNum;
        QLineEdit tcant;
        // The dialog gets pointers to a string and to a line edit. On acceptance, the `quantity`
        // rows show it writes the same rounded quantity into both.
        dravel_cant dialog(&unNum, &tcant);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("INGRESO DE CANTIDAD MANUALMENTE"));
        QCOMPARE(dialog.Label1->text(), QStringLiteral("Ingrese la cantidad manualmente. "));
        QCOMPARE(dialog.bcan->text(), QStringLiteral("CANTIDAD"));
        // The box opens with "1" selected, so the first keystroke replaces it rather than
        // appending to it.
        QCOMPARE(dialog.tcan->text(), QStringLiteral("1"));
        QCOMPARE(dialog.tcan->selectedText(), QStringLiteral("1"));
        // The window is at least as wide as its title, which the title bar
        // would otherwise cut ("INGRESO... LMENTE").
        dialog.show();
        // A bold copy of the dialog font stands in for the title bar's font when measuring the
        // title's width.
        QFont bold = dialog.font();
        bold.setBold(true);
        QVERIFY(dialog.width() > QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()));
    }

    void quantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");    // empty: accepted
        QTest::addColumn<QString>("boxAfter");   // tcan after a refusal, or the quantity written
        const QString notNumber = QStringLiteral("ERROR, Ingrese un numero valido. Vuelva a Intentarlo");
        const QString tooBig = QStringLiteral(
            "ERROR, el numero no debe ser mayor a 20000 Ingrese un numero valido. Vuelva a Intentarlo");
        // 20000 is the largest quantity taken, so the limit is inclusive.
        QTest::newRow("20000") << "20000" << "" << "20000";
        // Halves round to the even neighbour: 2,5 gives 2 and 3,5 gives 4, while 7,49 simply drops
        // to 7.
        QTest::newRow("2,5 to even") << "2,5" << "" << "2";
        QTest::newRow("3,5 to even") << "3,5" << "" << "4";
        QTest::newRow("7,49") << "7,49" << "" << "7";
        QTest::newRow("20001") << "20001" << tooBig << "20001";
        // 20000,5 is refused even though rounding it to even would give 20000. The limit is
        // therefore checked on the typed value, before rounding.
        QTest::newRow("20000,5") << "20000,5" << tooBig << "20000,5";
        // A value that is not a number resets the box to "1", while a too-large number stays in
        // the box as typed.
        QTest::newRow("letters") << "diez" << notNumber << "1";
        QTest::newRow("empty") << "" << notNumber << "1";
        // 0 and negative quantities (returns) are written as typed; a line
        // of 0 is refused by the line itself when it is used.
        QTest::newRow("zero") << "0" << "" << "0";
        QTest::newRow("negative") << "-3" << "" << "-3";
        QTest::newRow("rounds to zero") << "0,4" << "" << "0";
        QTest::newRow("negative half to even") << "-2,5" << "" << "-2";
    }
    void quantity()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, boxAfter);
        // Both outputs start at "1", so the refusal branch can check that a refused entry leaves
        // them untouched.
        QString unNum = QStringLiteral("1");
        QLineEdit tcant(QStringLiteral("1"));
        dravel_cant dialog(&unNum, &tcant);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        // Typing replaces the selected "1".
        QTest::keyClicks(dialog.tcan, typed);
        // `keyClicks` with an empty string types nothing. Delete then removes the selected "1" to
        // leave the box empty.
        if (typed.isEmpty())
            QTest::keyClick(dialog.tcan, Qt::Key_Delete);
        QCOMPARE(dialog.tcan->text(), typed);

        QTest::mouseClick(dialog.bcan, Qt::LeftButton);

        if (message.isEmpty()) {
            QVERIFY(m_shop.responder->shown().isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(unNum, boxAfter);
            QCOMPARE(tcant.text(), boxAfter);
        } else {
            // A refusal shows exactly one box, titled "Telmiraq" with no icon. The dialog stays
            // open with the box's text selected for retyping.
            QCOMPARE(m_shop.responder->texts(), QStringList{message});
            const auto box = m_shop.responder->shown().first();
            QCOMPARE(box.title, QStringLiteral("Telmiraq"));
            QCOMPARE(box.icon, qvn::MsgIcon::None);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.tcan->text(), boxAfter);
            QCOMPARE(dialog.tcan->selectedText(), boxAfter);
            QCOMPARE(unNum, QStringLiteral("1"));
            QCOMPARE(tcant.text(), QStringLiteral("1"));
        }
    }

    // Enter checks the quantity: a valid one only moves the focus to the
    // button, a refused one is explained and stays selected for retyping.
    void enterChecksAndMovesToTheButton()
    {
        QString unNum;
        QLineEdit tcant;
        dravel_cant dialog(&unNum, &tcant);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // "x" replaces the selected "1", and Enter refuses it. The box then goes back to "1",
        // selected and focused.
        QTest::keyClicks(dialog.tcan, QStringLiteral("x"));
        QTest::keyClick(dialog.tcan, Qt::Key_Return);
        QCOMPARE(m_shop.responder->texts(),
                 QStringList{QStringLiteral("ERROR, Ingrese un numero valido. Vuelva a Intentarlo")});
        QCOMPARE(dialog.tcan->selectedText(), QStringLiteral("1"));
        QVERIFY(dialog.tcan->hasFocus());

        QTest::keyClicks(dialog.tcan, QStringLiteral("6"));
        // A valid quantity on Enter only moves focus to the button. The result stays 0 and `tcant`
        // is still empty until the button is pressed, here with Space.
        QTest::keyClick(dialog.tcan, Qt::Key_Return);
        QVERIFY(dialog.bcan->hasFocus());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(tcant.text(), QString());
        QTest::keyClick(dialog.bcan, Qt::Key_Space);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(tcant.text(), QStringLiteral("6"));
        QCOMPARE(unNum, QStringLiteral("6"));
    }

    // Captions turn English only for 2; messages and questions for anything but 1.
    void ticketNumberLanguages_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("notFound");
        QTest::addColumn<QString>("notFoundTitle");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("questionTitle");
        // Row "0" expects the Spanish captions with the English message and question, so captions
        // turn English only for 2 and messages for any value but 1.
        const QStringList spanish{"Ingrese Numero de Boleta", "Aceptar", "Cerrar"};
        const QString es = QStringLiteral("El numero de boleta ingresado no existe, verifique y vuelva a ingresarlo");
        const QString en = QStringLiteral("The entered number don't exists, try again");
        QTest::newRow("1") << 1 << spanish << es << "ATENCION" << "Desea Eliminar la Boleta con Numero: 12"
                           << "VA A ELIMINAR UNA BOLETA";
        QTest::newRow("2") << 2 << QStringList{"Insert the Ticket Number", "Continue", "Close"} << en << "ATENTION"
                           << "Do you want to delete the ticket number: 12" << "DELETE TICKET";
        QTest::newRow("0") << 0 << spanish << en << "ATENTION" << "Do you want to delete the ticket number: 12"
                           << "DELETE TICKET";
    }
    void ticketNumberLanguages()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, captions);
        QFETCH(QString, notFound);
        QFETCH(QString, notFoundTitle);
        QFETCH(QString, question);
        QFETCH(QString, questionTitle);
        qvn::session().lang = qint16(lang);
        Dravel_Nro_Bol dialog;
        dialog.show();
        QCOMPARE((QStringList{dialog.Label6->text(), dialog.b_acepta->text(), dialog.bcerrarventa->text()}),
                 captions);
        // The tooltip is Spanish in every row, including English.
        QCOMPARE(dialog.b_acepta->toolTip(), QStringLiteral("Aceptar el numero ingresado"));

        // A number with no ticket gives a critical box, clears the entry and keeps the dialog open
        // for another try.
        QTest::keyClicks(dialog.tnumber, QStringLiteral("99"));
        QTest::keyClick(dialog.tnumber, Qt::Key_Return);
        QCOMPARE(m_shop.responder->texts(), QStringList{notFound});
        QCOMPARE(m_shop.responder->shown().first().title, notFoundTitle);
        QCOMPARE(m_shop.responder->shown().first().icon, qvn::MsgIcon::Critical);
        QCOMPARE(dialog.tnumber->text(), QString());
        QVERIFY(dialog.isVisible());

        m_shop.responder->clear();
        QTest::keyClicks(dialog.tnumber, QStringLiteral("12"));
        // For an existing ticket the dialog asks with "No" as the default button. With the answer
        // given here nothing is cancelled, as `Anulados` stays empty, yet the dialog still closes
        // as accepted.
        QTest::keyClick(dialog.tnumber, Qt::Key_Return);
        QCOMPARE(m_shop.responder->texts(), QStringList{question});
        const auto asked = m_shop.responder->shown().first();
        QCOMPARE(asked.title, questionTitle);
        QCOMPARE(asked.icon, qvn::MsgIcon::Information);
        QCOMPARE(asked.defaultButton, QStringLiteral("No"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(countRows(QStringLiteral("Anulados")), 0);
    }

    void ticketNumberBadInput_data()
    {
        QTest::addColumn<QString>("typed");
        // Empty, letters, a negative number, a decimal comma and an unknown number all give the
        // same "does not exist" message. None of them changes the database.
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "doce";
        QTest::newRow("negative") << "-12";
        QTest::newRow("decimal comma") << "1,5";
        QTest::newRow("unknown") << "13";
    }
    void ticketNumberBadInput()
    {
        QFETCH(QString, typed);
        qvn::session().lang = 1;
        const QStringList before = snapshot();
        Dravel_Nro_Bol dialog;
        dialog.show();
        QTest::keyClicks(dialog.tnumber, typed);
        // Pressing the accept button takes the same checks as pressing Enter in the entry.
        QTest::mouseClick(dialog.b_acepta, Qt::LeftButton);
        QCOMPARE(m_shop.responder->texts(), QStringList{QStringLiteral(
                                           "El numero de boleta ingresado no existe, verifique y vuelva a ingresarlo")});
        QVERIFY(dialog.isVisible());
        // The snapshot taken before the dialog opened must match, so a refused number writes
        // nothing.
        QCOMPARE(snapshot(), before);
    }

    // Yes, a reason, and the ticket (open or archived) is cancelled.
    void ticketNumberCancels_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stockAfter");
        // Cancelling 7 leaves one more unit of `kBread` than cancelling 12, matching its quantity
        // of 3 against 2.
        QTest::newRow("open") << "12" << 12;
        QTest::newRow("archived") << "7" << 13;
    }
    void ticketNumberCancels()
    {
        QFETCH(QString, typed);
        QFETCH(int, stockAfter);
        qvn::session().lang = 1;
        Dravel_Nro_Bol dialog;
        dialog.show();
        // Yes is queued for the delete question. The `then` handler below answers the next dialog,
        // which is the reason window.
        m_shop.responder->answer(qvn::MsgAnswer::Yes);
        QString shownNumber;
        m_shop.responder->then([&shownNumber](QDialog &d) {
            // The cast assumes the dialog after the question is `Anulao_motivo`. It records the
            // ticket number that window shows, types a reason and confirms.
            auto &m = static_cast<Anulao_motivo &>(d);
            shownNumber = m.lnum->text();
            m.tmotivo->setText(QStringLiteral("vuelto mal dado"));
            m.banulao->click();
            return m.result();
        });
        QTest::keyClicks(dialog.tnumber, typed);
        QTest::keyClick(dialog.tnumber, Qt::Key_Return);
        QCOMPARE(shownNumber, typed);
        // The stock checked here is the same for an open and an archived ticket, so both kinds are
        // found and cancelled.
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kBread}).toInt(),
                 stockAfter);
        QCOMPARE(value(QStringLiteral("SELECT motivo FROM Anulados WHERE venta_id = ?"), {typed.toInt()}).toString(),
                 QStringLiteral("vuelto mal dado"));
        // Exactly one log row of type 3 is written per cancellation.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM logs_vendedores WHERE tipo = 3")).toInt(), 1);
        // Once cancelled, the ticket number no longer counts as an existing sale ticket.
        QVERIFY(!EXISTE_BOLETA_VENTA(typed.toDouble()));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void closeButtonLeavesEverything()
    {
        Dravel_Nro_Bol dialog;
        dialog.show();
        QTest::keyClicks(dialog.tnumber, QStringLiteral("12"));
        // The close button hides the dialog without checking the typed 12 or asking anything.
        QTest::mouseClick(dialog.bcerrarventa, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QVERIFY(m_shop.responder->shown().isEmpty());
        // The dialog has no title bar, so this button is its way to close.
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    }
};

// Generates `main` for this test class. The `.moc` include below supplies the meta-object code
// needed by `Q_OBJECT` in a class defined in a `.cpp` file.
QTEST_MAIN(DravelDialogsTest)
#include "dravel_dialogs_test.moc"
