// The print preview of the report windows, each on its own statement: the
// last page and the one before it are read from the page's own start (the
// key kept for it while the report was laid out), never through the rows
// before it; and the sales list, read a half at a time by key and the two
// halves merged, gives the rows of its whole statement in the same order,
// ties included.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "db/errors.h"
#include "db/list_blocks.h"
#include "reports/Informe_Seg_Stock.h"
#include "reports/ListadoVentas.h"
#include "reports/Totalizadoras_Grilla.h"
#include "reports/report_preview.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/read_steps.h"
#include "support/report_window_driver.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

// A moment `seconds` after the first of March, as the database writes it.
QString momentSql(const QString &seconds)
{
    return onTestServer() ? QStringLiteral("to_char(TIMESTAMP '2026-03-01' + (%1) * INTERVAL '1 second', "
                                           "'YYYY-MM-DD HH24:MI:SS')")
                                .arg(seconds)
                          : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', '2026-03-01', '+' || (%1) || ' seconds')")
                                .arg(seconds);
}

// `n` sales from the first of March on, two at each moment (ties on the date), one in ten
// still open, the others archived, each archived one with a line of one of
// n / 15 products; and as many close totals.
void fillSales(int n, int seller, int other)
{
    const QString columns = QStringLiteral("(venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo)");
    const QString rows = QStringLiteral("SELECT x, x, CASE WHEN x % 3 = 0 THEN CAST(? AS INTEGER) ELSE CAST(? AS INTEGER) END, %1, "
                                            "10 + x % 7, 6 FROM c ")
                             .arg(momentSql(QStringLiteral("x / 2 * 600")));
    const QString counter = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) ");
    exec(counter + QStringLiteral("INSERT INTO ventas_historico ") + columns + QLatin1Char(' ') + rows
             + QStringLiteral("WHERE x % 10 <> 0"),
         {n, other, seller});
    exec(counter + QStringLiteral("INSERT INTO ventas ") + columns + QLatin1Char(' ') + rows
             + QStringLiteral("WHERE x % 10 = 0"),
         {n, other, seller});
    exec(QStringLiteral("INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, cantidad, importe) "
                        "SELECT pedido_id, 1 + pedido_id % ?, 1, 10 FROM ventas_historico"),
         {n / 15});
    exec(counter + QStringLiteral("INSERT INTO Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) "
                                  "SELECT CAST(? AS INTEGER), 1, 100 + x % 13, %1 FROM c")
                       .arg(momentSql(QStringLiteral("x / 2 * 600"))),
         {n, seller});
    // The server plans its reads on what it knows of the tables: told of
    // the new rows, as its own background analysis would tell it soon.
    if (onTestServer())
        for (const char *table : {"ventas", "ventas_historico", "Pedido_historico", "Totalizadora_Cierre", "Usuarios"})
            exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

// The rows of a statement read through the list reader a few at a time,
// from the first on (Backward: from the last on, then turned the list's way).
QList<QVariantList> readByKey(const qvn::Statement &s, int columns, qvn::ListReader::Direction direction)
{
    const qvn::ListReader reader(s, columns);
    QList<QVariantList> rows;
    std::optional<qvn::RowKey> after;
    for (;;) {
        auto got = reader.read(after, 3, 0, direction);
        if (!got)
            return {{QStringLiteral("failed: ") + got.failure}};
        rows += got.value;
        if (got.value.size() < 3)
            break;
        after = reader.keyOf(got.value.last());
    }
    if (direction == qvn::ListReader::Backward)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

}  // namespace

class PreviewFarPagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> m_env;
    std::unique_ptr<Responder> m_responder;
    int m_seller = 0;
    int m_other = 0;

private slots:
    void initTestCase()
    {
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
    }

    void init()
    {
        m_env = std::make_unique<Environment>();
        m_env->freshDatabase();
        m_responder = std::make_unique<Responder>();
        m_seller = addUser(QStringLiteral("ana"), QStringLiteral("ana"), 2, QStringLiteral("Ana Paz"));
        m_other = addUser(QStringLiteral("luis"), QStringLiteral("luis"), 2, QStringLiteral("Luis Diaz"));
    }

    void cleanup()
    {
        m_responder.reset();
        m_env.reset();
    }

    // The last page of a report of some thousands of rows, and the page
    // before it, cost fewer steps of the database than there are rows before
    // them: a read through those rows (by position, or a UNION built whole
    // before the rows after the key are picked out) costs at least one step
    // for each of them.
    void theLastPagesReadFromTheirOwnStart_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<int>("sales");
        QTest::addColumn<int>("rows");   // of the report, in tenths of the sales
        QTest::newRow("sales list by date") << "sales" << "o1" << "Asc" << 6000 << 10;
        QTest::newRow("sales list by date, latest first") << "sales" << "o1" << "Desc" << 6000 << 10;
        QTest::newRow("sales list by ticket, latest first") << "sales" << "o4" << "Desc" << 6000 << 10;
        QTest::newRow("close report by date") << "closes" << "o1" << "" << 6000 << 10;
        // The server reads a few thousand lines whole, rather than look each
        // up: so many that it looks them up.
        QTest::newRow("stock tracking by product") << "tracking" << "" << "" << 30000 << 9;
    }

    void theLastPagesReadFromTheirOwnStart()
    {
        QFETCH(QString, window);
        QFETCH(QString, option);
        QFETCH(QString, direction);
        QFETCH(int, sales);
        QFETCH(int, rows);
        fillSales(sales, m_seller, m_other);
        std::unique_ptr<qvn::reports::ReportDialog> dialog;
        QLineEdit *from = nullptr, *to = nullptr;
        QPushButton *print = nullptr;
        if (window == QLatin1String("tracking")) {
            auto tracking = std::make_unique<Informe_Seg_Stock>();
            from = tracking->tfecha1;
            to = tracking->tfecha2;
            print = tracking->bImpresione;
            dialog = std::move(tracking);
        } else {
            std::unique_ptr<qvn::reports::RangeReportDialog> range;
            if (window == QLatin1String("sales")) {
                auto sales = std::make_unique<ListadoVentas>();
                QVERIFY(pick(sales->cord, direction));
                range = std::move(sales);
            } else {
                range = std::make_unique<Totalizadoras_Grilla>();
            }
            from = range->tfecha1;
            to = range->tfecha2;
            print = range->bPrint;
            dialog = std::move(range);
        }
        dialog->show();
        typeDate(from, QStringLiteral("01/03/2026"));
        typeDate(to, QStringLiteral("31/12/2026"));
        if (!option.isEmpty())
            choose(dialog->findChild<QRadioButton *>(option));
        int pages = 0;
        long long last = -1, beforeLast = -1;
        QString lastText;
        m_responder->then([&](QDialog &d) {
            auto *preview = qobject_cast<qvn::reports::ReportPreview *>(&d);
            if (!preview)
                return int(QDialog::Rejected);
            pages = preview->pageCount();
            // Pages all over the report first: the same statements, run
            // often, are still read from the page's start (the server keeps
            // one plan for a statement run often, whatever its values). The
            // steps are counted from the start, so that none of a statement
            // run before is counted as the last page's.
            ReadSteps steps;
            for (int i = 1; i < 10; ++i)
                preview->showPage(pages * i / 10);
            steps.reset();
            preview->showPage(pages - 1);
            last = steps.steps();
            lastText = preview->lpagina->text();
            steps.reset();
            preview->showPage(pages - 2);
            beforeLast = steps.steps();
            if (!preview->ok())
                lastText = preview->error();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY2(m_responder->shownOf(QStringLiteral("error_box")).isEmpty(),
                 qPrintable(m_responder->texts().join(QLatin1Char('\n'))));
        QVERIFY(pages > 50);
        // The stock tracking's preview speaks the seller's language.
        const QStringList lastPage{QStringLiteral("Pagina %1 de %1").arg(pages), QStringLiteral("Page %1 of %1").arg(pages)};
        QVERIFY2(lastPage.contains(lastText), qPrintable(lastText));
        const long long rowsBefore = static_cast<long long>(sales) * rows / 10 * (pages - 2) / pages;
        QVERIFY2(last >= 0 && last < rowsBefore, qPrintable(QString::number(last)));
        QVERIFY2(beforeLast >= 0 && beforeLast < rowsBefore, qPrintable(QString::number(beforeLast)));
    }

    // The sales list read by key, a half at a time and the two merged, gives
    // the rows its whole statement gives, in the same order: in every order,
    // either way, with sales of the same moment, amount and seller in both
    // halves.
    void theMergedHalvesGiveTheWholeListsRows_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("direction");
        for (const char *option : {"o1", "o2", "o3", "o4"})
            for (const char *direction : {"Asc", "Desc"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(option), QLatin1String(direction))))
                    << QString::fromLatin1(option) << QString::fromLatin1(direction);
    }

    void theMergedHalvesGiveTheWholeListsRows()
    {
        QFETCH(QString, option);
        QFETCH(QString, direction);
        fillSales(90, m_seller, m_other);
        ListadoVentas window;
        window.show();
        typeDate(window.tfecha1, QStringLiteral("01/03/2026"));
        typeDate(window.tfecha2, QStringLiteral("31/03/2026"));
        QVERIFY(pick(window.cord, direction));
        choose(window.findChild<QRadioButton *>(option));
        const std::optional<qvn::reports::Query> q = window.ArmoSQL(QStringLiteral("CRY"));
        QVERIFY(q);
        QCOMPARE(q->unionOf.size(), 2);
        QVERIFY(!q->order.isEmpty());
        const auto whole = q->readAll();
        QVERIFY2(whole, qPrintable(whole.failure));
        QCOMPARE(whole->rows.size(), 90);
        QCOMPARE(readByKey(*q, 5, qvn::ListReader::Forward), whole->rows);
        QCOMPARE(readByKey(*q, 5, qvn::ListReader::Backward), whole->rows);
    }
};

QTEST_MAIN(PreviewFarPagesTest)
#include "preview_far_pages_test.moc"
