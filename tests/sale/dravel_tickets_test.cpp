// The sale window's F4 (quantity by hand) and F12 (a stored ticket recalled,
// and possibly cancelled), driven from the code box.
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "data/session.h"
#include "sale/Anulao_motivo.h"
#include "sale/Dravel_Nro_Bol.h"
#include "sale/dravel.h"
#include "sale/dravel_cant.h"
#include "support/ticket_rows.h"
#include "support/fixture.h"
#include "support/sale_window.h"
#include "support/responder.h"
#include "support/window_test.h"

using namespace qvn::test;

namespace {

// Product codes. Scanning a code's decimal text adds that product, and the grid's first column
// shows the same digits.
const qint64 kCola = 7790001;
const qint64 kPan = 7790002;

// Answers the ticket-number dialog: types the number and presses Enter.
Responder::Handler typeTicket(const QString &number)
{
    // The lambda keeps its own copy of number, so the handler outlives typeTicket. It returns the
    // dialog's result to the responder as the dialog's outcome.
    return [number](QDialog &d) {
        auto &dialog = static_cast<Dravel_Nro_Bol &>(d);
        QTest::keyClicks(dialog.tnumber, number);
        QTest::keyClick(dialog.tnumber, Qt::Key_Return);
        return dialog.result();
    };
}

}  // namespace

// init gives each test a fresh sale window in w, and cleanup tears it down.
class DravelTicketsTest : public WindowTest {
    Q_OBJECT

    dravel *w = nullptr;

    QStringList line(int row) const { return gridLine(w->Grilla, row); }

    QStringList totals() const { return saleTotals(w); }

    void scan(const QString &code) { qvn::test::scan(w, code); }

private slots:
    void init()
    {
        start(1);
        qvn::SessionState &s = qvn::session();
        s.cant_por = 5;
        const int rubro = addCategory(QStringLiteral("Almacen"), 0);
        // The last argument is the stock. f12CancelsTicket expects Pan to go from 20 to 22 and
        // Cola from 50 to 51 once ticket 7's two loaves and one cola go back.
        addProduct(kCola, QStringLiteral("Cola"), 10, rubro, 50);
        addProduct(kPan, QStringLiteral("Pan"), 1.99, rubro, 20);
        const int seller = addUser(QStringLiteral("ana"), QStringLiteral("ana"), 2, QStringLiteral("Ana Paz"));
        s.usuario_id = QString::number(seller);
        // Two loaves at 1,99 with 0,40 off the line, and one cola.
        const QList<TicketLine> lines{{kPan, 2, 1.79, 1.99, 0.4}, {kCola, 1, 10, 10, 0}};
        // Ticket 12 is open and ticket 7 archived, as the data rows name them. Both carry the same
        // lines, so recalling either must give the same grid.
        addTicket(false, 12, 40, seller, QStringLiteral("2026-12-01 10:15:00"), lines);
        addTicket(true, 7, 30, seller, QStringLiteral("2026-11-30 18:40:05"), lines);

        QVERIFY((w = openSaleWindow(area)));
    }

    void cleanup() { finish(); }

    void f12RecallsTicket_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("open, F12") << "12" << false;
        QTest::newRow("archived, F12") << "7" << false;
        QTest::newRow("open, button") << "12" << true;
    }
    void f12RecallsTicket()
    {
        QFETCH(QString, number);
        QFETCH(bool, byButton);
        scan(QString::number(kCola));
        QCOMPARE(w->total_filas, 2);
        const QStringList before = snapshot();

        // Handlers are used in the order the dialogs appear: the number dialog first, then No to
        // the question whether to delete the ticket.
        responder->then(typeTicket(number));
        responder->answer(qvn::MsgAnswer::No);
        if (byButton)
            QTest::mouseClick(w->b_buscar_bol, Qt::LeftButton);
        else
            QTest::keyClick(w->tcodigo, Qt::Key_F12);

        // Exactly two things are shown, the number dialog and the delete question, and the
        // question names the typed number.
        QCOMPARE(responder->shown().size(), 2);
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("Dravel_Nro_Bol"));
        QCOMPARE(responder->shown()[1].text, QStringLiteral("Desea Eliminar la Boleta con Numero: ") + number);
        QCOMPARE(line(1), (QStringList{"7790002", "Pan", "2", "1,99", "0,4", "3,58"}));
        QCOMPARE(line(2), (QStringList{"7790001", "Cola", "1", "10", "0", "10"}));
        QCOMPARE(w->total_filas, 3);
        QCOMPARE(w->Grilla->model()->rowCount(), 2);
        QCOMPARE(line(3), QStringList(6, QString()));
        // The expected totals follow from the lines: 2 × 1,99 = 3,98, less 0,4, gives 3,58; plus
        // 10 gives 13,58, shown as 13,6. The 3 counts units, and 3,98 + 10 = 13,98 shows as 14.
        QCOMPARE(totals(), (QStringList{"3", "14", "0,4", "13,6"}));
        // Answering No must leave the database exactly as the snapshot taken before F12.
        QCOMPARE(snapshot(), before);
    }

    // Yes and a reason cancel the ticket; its lines stay on screen.
    void f12CancelsTicket()
    {
        responder->then(typeTicket(QStringLiteral("7")));
        // Yes to the delete question is followed by the reason dialog, which the next handler
        // fills and confirms with banulao.
        responder->answer(qvn::MsgAnswer::Yes);
        responder->then([](QDialog &d) {
            auto &m = static_cast<Anulao_motivo &>(d);
            m.tmotivo->setText(QStringLiteral("cobrado dos veces"));
            m.banulao->click();
            return m.result();
        });
        QTest::keyClick(w->tcodigo, Qt::Key_F12);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kPan}).toInt(), 22);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kCola}).toInt(), 51);
        // Ticket 7 was the only archived ticket and 12 the only open one, so these counts show
        // that only the cancelled ticket went.
        QCOMPARE(countRows(QStringLiteral("ventas_historico")), 0);
        QCOMPARE(countRows(QStringLiteral("ventas")), 1);
        // The logged amount is the unrounded ticket total, 3,58 + 10 = 13,58, while the screen
        // still shows 13,6.
        QCOMPARE(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 3")).toDouble(), 13.58);
        QCOMPARE(w->total_filas, 3);
        QCOMPARE(totals(), (QStringList{"3", "14", "0,4", "13,6"}));
    }

    // A number that names no ticket leaves the sale on screen as it was.
    void f12UnknownNumberLeavesTheSale()
    {
        scan(QString::number(kCola));
        const QStringList lineBefore = line(1);
        const QStringList totalsBefore = totals();
        responder->then([](QDialog &d) {
            auto &dialog = static_cast<Dravel_Nro_Bol &>(d);
            QTest::keyClicks(dialog.tnumber, QStringLiteral("99"));
            QTest::keyClick(dialog.tnumber, Qt::Key_Return);
            // After the refused number the handler closes the dialog with bcerrarventa, and the
            // sale's line, totals and row count must match what they were before.
            dialog.bcerrarventa->click();
            return dialog.result();
        });
        QTest::keyClick(w->tcodigo, Qt::Key_F12);
        QCOMPARE(responder->texts().last(),
                 QStringLiteral("El numero de boleta ingresado no existe, verifique y vuelva a ingresarlo"));
        QCOMPARE(line(1), lineBefore);
        QCOMPARE(totals(), totalsBefore);
        QCOMPARE(w->total_filas, 2);
    }

    // F4: the quantity typed by hand becomes the next line's quantity.
    void f4SetsTheQuantity()
    {
        responder->then([](QDialog &d) {
            auto &dialog = static_cast<dravel_cant &>(d);
            QTest::keyClicks(dialog.tcan, QStringLiteral("3,5"));
            dialog.bcan->click();
            return dialog.result();
        });
        QTest::keyClick(w->tcodigo, Qt::Key_F4);
        QCOMPARE(responder->shown().first().title, QStringLiteral("INGRESO DE CANTIDAD MANUALMENTE"));
        // Typing 3,5 yields 4 both in unNum and in the quantity box, and the next cola line then
        // costs 4 × 10 = 40.
        QCOMPARE(w->unNum, QStringLiteral("4"));
        QCOMPARE(w->tcant->text(), QStringLiteral("4"));
        scan(QString::number(kCola));
        QCOMPARE(line(1), (QStringList{"7790001", "Cola", "4", "10", "0", "40"}));
    }
};

QTEST_MAIN(DravelTicketsTest)
#include "dravel_tickets_test.moc"
