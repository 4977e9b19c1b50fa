// A ticket recalled into the sale window with F12 is shown, never sold
// again: neither Enter nor the close button stores it, and the next scan
// begins a new sale.
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include "data/session.h"
#include "sale/Anulao_motivo.h"
#include "sale/Dravel_Nro_Bol.h"
#include "sale/dravel.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "support/sale_window.h"
#include "support/ticket_rows.h"
#include "support/window_test.h"

using namespace qvn::test;

class DravelRecallTest : public WindowTest {
    Q_OBJECT

    dravel *w = nullptr;

    // F12, ticket 12, then No (only shown) or Yes with a reason (cancelled).
    void recall(bool cancel)
    {
        responder->then([](QDialog &d) {
            auto &dialog = static_cast<Dravel_Nro_Bol &>(d);
            QTest::keyClicks(dialog.tnumber, QStringLiteral("12"));
            QTest::keyClick(dialog.tnumber, Qt::Key_Return);
            return dialog.result();
        });
        responder->answer(cancel ? qvn::MsgAnswer::Yes : qvn::MsgAnswer::No);
        if (cancel)
            responder->then([](QDialog &d) {
                auto &m = static_cast<Anulao_motivo &>(d);
                m.tmotivo->setText(QStringLiteral("error de caja"));
                m.banulao->click();
                return m.result();
            });
        QTest::keyClick(w->tcodigo, Qt::Key_F12);
        responder->clear();
    }

private slots:
    void init()
    {
        start(1);
        qvn::SessionState &s = qvn::session();
        s.cant_por = 5;
        const int seller = addGroceryShop();
        s.usuario_id = QString::number(seller);
        addTicket(false, 12, 40, seller, QStringLiteral("2026-12-01 10:15:00"),
                  {{kBread, 2, 5, 5, 0}, {kMilk, 1, 6, 6, 0}});
        QVERIFY((w = openSaleWindow(area)));
    }

    void cleanup() { finish(); }

    void recalledTicketIsNotSold_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("shown, Enter") << false << false;
        QTest::newRow("shown, close button") << false << true;
        QTest::newRow("cancelled, Enter") << true << false;
        QTest::newRow("cancelled, close button") << true << true;
    }
    void recalledTicketIsNotSold()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, byButton);
        recall(cancel);
        QCOMPARE(w->total_filas, 3);
        QCOMPARE(w->tpagar->text(), QStringLiteral("16"));
        const QStringList before = snapshot();

        if (byButton)
            QTest::mouseClick(w->bcerrarventa, Qt::LeftButton);
        else
            QTest::keyClick(w->tcodigo, Qt::Key_Return);

        QCOMPARE(snapshot(), before);
        QVERIFY(responder->shown().isEmpty());   // no payment window, no message
        QCOMPARE(w->total_filas, 3);
        QCOMPARE(gridLine(w->Grilla, 1).first(), QString::number(kBread));
    }

    // The first scan after a recall begins a new sale of that product alone,
    // which is then sold as any other.
    void scanAfterRecallStartsNewSale()
    {
        recall(false);
        scan(w, QString::number(kMilk));
        QCOMPARE(w->total_filas, 2);
        QCOMPARE(gridLine(w->Grilla, 1), (QStringList{QString::number(kMilk), "Leche", "1", "6", "0", "6"}));
        QCOMPARE(w->tpagar->text(), QStringLiteral("6"));

        QTest::keyClick(w->tcodigo, Qt::Key_Return);   // stores it; the payment window closes by default
        QCOMPARE(value(QStringLiteral("SELECT Total_Factura FROM ventas WHERE venta_id <> 12")).toDouble(), 6.0);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kBread}).toInt(), 10);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kMilk}).toInt(), 4);
    }

    // F10 (answered Yes) empties the recalled ticket; the window sells again.
    void clearAfterRecallSellsAgain()
    {
        recall(false);
        responder->answer(qvn::MsgAnswer::Yes);
        QTest::keyClick(w->tcodigo, Qt::Key_F10);
        QCOMPARE(w->total_filas, 1);
        scan(w, QString::number(kBread));
        QTest::keyClick(w->tcodigo, Qt::Key_Return);
        QCOMPARE(countRows(QStringLiteral("ventas")), 2);
    }
};

QTEST_MAIN(DravelRecallTest)
#include "dravel_recall_test.moc"
