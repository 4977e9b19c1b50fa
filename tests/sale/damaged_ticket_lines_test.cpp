// Runs on the file only: it damages a page of the SQLite file that holds a ticket's lines.
// A ticket whose header is sound but whose lines sit partly on a damaged
// page: the cancellation window, the invoice window and the recall into the
// sale window (F12) each say that the read failed, never that there is no
// such ticket, and show none of its lines (nothing that looks complete),
// whether the damage is met on the first page of the lines or halfway. A
// report of those lines printed (to a PDF file) prints nothing and says why.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "db/file/damage.h"
#include "data/general_sales_report.h"
#include "platform/registry.h"
#include "reports/report.h"
#include "data/session.h"
#include "platform/flexgrid.h"
#include "sale/Dravel_Nro_Bol.h"
#include "sale/anulao.h"
#include "sale/dravel.h"
#include "sale/pago2_factura.h"
#include "support/sale_window.h"
#include "support/ticket_rows.h"
#include "support/window_test.h"

using namespace qvn::test;

namespace {

constexpr int kLines = 400;   // several pages of Pedido_historico

quint32 bigEndian32(const QByteArray &bytes, qint64 at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | quint8(bytes.at(at + i));
    return v;
}

// The page of the table's b-tree that holds its first rows or its last
// ones: a child of its root, which the rows fill beyond one page.
qint64 leafPage(const QString &path, const QString &table, bool last)
{
    const qint64 pageSize = value("PRAGMA page_size").toLongLong();
    const qint64 root = value("SELECT rootpage FROM sqlite_master WHERE name = ?", {table}).toLongLong();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek((root - 1) * pageSize))
        return 0;
    const QByteArray page = f.read(pageSize);
    if (page.size() != pageSize || quint8(page.at(0)) != 0x05)   // an interior page of a table
        return 0;
    if (last)
        return bigEndian32(page, 8);   // its right-most child
    const int firstCell = (quint8(page.at(12)) << 8) | quint8(page.at(13));
    return bigEndian32(page, firstCell);   // the first cell's left child
}

// Makes one page unreadable: its type byte names no kind of page.
void damage(const QString &path, qint64 page)
{
    const qint64 pageSize = value("PRAGMA page_size").toLongLong();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek((page - 1) * pageSize));
    QCOMPARE(f.write(QByteArray(1, '\x7f')), qint64(1));
}

}  // namespace

class DamagedTicketLinesTest : public WindowTest {
    Q_OBJECT

    void readTicket(const QString &window);

    // Damages the page of the ticket's first lines or of later ones; its
    // header stays sound.
    void damageTicketLines(bool later)
    {
        const QString path = env->databasePath();
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const qint64 page = leafPage(path, QStringLiteral("Pedido_historico"), later);
        QVERIFY(page > 1);
        damage(path, page);
        exec("PRAGMA shrink_memory");   // the next read finds the page as it is on the disk
        // The header is sound.
        QCOMPARE(value("SELECT pedido_id FROM ventas_historico WHERE venta_id = 12").toInt(), 40);
    }

private slots:
    void init()
    {
        start(1);
        const int seller = addGroceryShop();
        qvn::session().usuario_id = QString::number(seller);
        qvn::session().cant_por = 5;
        QList<TicketLine> lines;
        for (int i = 0; i < kLines; ++i)
            lines << (i % 2 ? TicketLine{kMilk, 1, 6, 6, 0} : TicketLine{kBread, 2, 5, 5, 0});
        addTicket(true, 12, 40, seller, QStringLiteral("2026-12-01 10:15:00"), lines);
    }
    void cleanup() { finish(); }

    void aDamagedPageIsAFailedRead_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("later");   // the page of the later lines, or of the first ones
        for (const char *window : {"cancellation", "invoice", "recall"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, a later page").arg(QLatin1String(window)))) << window << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, the first page").arg(QLatin1String(window)))) << window << false;
        }
    }
    void aDamagedPageIsAFailedRead()
    {
        QFETCH(QString, window);
        QFETCH(bool, later);
        const QString path = env->databasePath();
        damageTicketLines(later);

        readTicket(window);

        const QStringList errors = shownTexts(QStringLiteral("error_box"));
        QVERIFY2(!errors.isEmpty(), qPrintable(responder->texts().join(QLatin1Char('\n'))));
        for (const QString &text : responder->texts()) {
            QVERIFY2(!text.contains(QStringLiteral("no existe"), Qt::CaseInsensitive), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("Desea Eliminar")), qPrintable(text));
        }
        QVERIFY2(errors.first().contains(QStringLiteral("'%1'").arg(path)), qPrintable(errors.first()));
    }

    void aReportOfDamagedLinesPrintsNothing()
    {
        const QString folder = env->root() + QStringLiteral("/impreso");
        QVERIFY(qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"), folder));
        damageTicketLines(true);
        const QDate day(2026, 12, 1);
        const qvn::reports::Outcome out =
            qvn::reports::run(QStringLiteral("Caja2.rpt"), qvn::salesDetailSql(day, day, std::nullopt));
        QVERIFY(!out.ok);
        QVERIFY2(out.error.contains(QStringLiteral("'%1'").arg(env->databasePath())), qPrintable(out.error));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }
};

void DamagedTicketLinesTest::readTicket(const QString &window)
{
    if (window == QLatin1String("cancellation")) {
        anulao w;
        w.show();
        const QString total = w.ttotal->text();
        QTest::keyClicks(w.tNro, QStringLiteral("12"));
        QTest::keyClick(w.tNro, Qt::Key_Return);
        QCOMPARE(w.l1->count(), 0);
        QCOMPARE(w.l0->count(), 0);
        QVERIFY(!w.anulaoButton->isEnabled());
        QCOMPARE(w.ttotal->text(), total);
        return;
    }
    if (window == QLatin1String("invoice")) {
        pago2_factura w;
        w.show();
        const int rows = w.Grilla->rows();
        const QString total = w.ttotal->text();
        QTest::keyClicks(w.t_nro, QStringLiteral("12"));
        QTest::keyClick(w.t_nro, Qt::Key_Return);
        QCOMPARE(w.Grilla->rows(), rows);
        QCOMPARE(w.ttotal->text(), total);
        return;
    }
    dravel *sale = openSaleWindow(area);
    QVERIFY(sale);
    responder->then([](QDialog &d) {
        auto &dialog = static_cast<Dravel_Nro_Bol &>(d);
        QTest::keyClicks(dialog.tnumber, QStringLiteral("12"));
        QTest::keyClick(dialog.tnumber, Qt::Key_Return);
        dialog.reject();
        return dialog.result();
    });
    QTest::keyClick(sale->tcodigo, Qt::Key_F12);
    QCOMPARE(sale->total_filas, 1);   // the empty line only
    QVERIFY(!sale->boletaRecuperada);
}

QTEST_MAIN(DamagedTicketLinesTest)
#include "damaged_ticket_lines_test.moc"
