// The printed pages of a report stay as they were: the sales detail of a
// shop's day (four pages, categories with subtotals, the total) is written
// to a PDF file and its text read back is compared, line by line, with the
// text stored in tests/data/sales_detail_printed.txt (the print date masked;
// the blanks between words are not compared, as the reader's spacing follows
// the exact widths of the letters).
//
// To store the text again after a deliberate change of the pages:
//   QVN_WRITE_EXPECTED=1 ./printed_pages_test
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "data/Funciones.h"
#include "data/general_sales_report.h"
#include "data/transaction.h"
#include "reports/report.h"
#include "support/fixture.h"
#include "support/report_capture.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

// Three categories, 45 products (some with long names), 60 tickets of the
// day by two sellers: about 180 lines.
void addShopDay()
{
    const int ana = addUser(QStringLiteral("ana"), QStringLiteral("a"), 2, QStringLiteral("Ana Paz"));
    const int luis = addUser(QStringLiteral("luis"), QStringLiteral("l"), 2, QStringLiteral("Luis D'Angelo"));
    const QList<int> categories = {addCategory(QStringLiteral("Almacen"), 0), addCategory(QStringLiteral("Bebidas"), 0),
                                   addCategory(QStringLiteral("Limpieza"), 0)};
    const QStringList names = {QStringLiteral("Pan"), QStringLiteral("Leche entera larga vida 1 litro"),
                               QStringLiteral("Agua D'Angelo"), QStringLiteral("Fideos"),
                               QStringLiteral("Jabon en polvo para lavarropas automatico 800 g")};
    for (int p = 0; p < 45; ++p)
        addProduct(7790001000000 + p, names[p % names.size()] + QStringLiteral(" %1").arg(p), 1.25 + p * 0.75,
                   categories[p % 3], 40 - p);
    qvn::Transaction t;
    int order = 0;
    for (int ticket = 1; ticket <= 60; ++ticket) {
        ++order;
        double total = 0;
        for (int l = 0; l < 3; ++l) {
            const int p = (ticket * 7 + l * 11) % 45;
            const double quantity = 1 + (ticket + l) % 4;
            const double charged = 1.25 + p * 0.75 - (l == 2 ? 0.115 : 0);
            exec(QStringLiteral("INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, "
                                "precio_momento, desc_momento, precio_costo) VALUES (?, ?, 0, ?, ?, ?, 0, 1)"),
                 {order, qint64(7790001000000 + p), quantity, charged, 1.25 + p * 0.75});
            total += quantity * charged;
        }
        exec(QStringLiteral("INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, "
                            "Total_Factura, Total_Costo) VALUES (?, ?, ?, ?, ?, 0)"),
             {ticket, order, ticket % 2 ? ana : luis,
              QStringLiteral("2026-12-01 %1:%2:00").arg(8 + ticket / 10, 2, 10, QLatin1Char('0'))
                  .arg(ticket % 60, 2, 10, QLatin1Char('0')),
              total});
    }
    QVERIFY(t.commit());
}

QStringList masked(const QString &text)
{
    static const QRegularExpression printed(QStringLiteral("Fecha: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
    QString t = text;
    t.replace(printed, QStringLiteral("Fecha: dd/mm/aaaa hh:mm"));
    QStringList lines = t.split(QLatin1Char('\n'));
    for (QString &l : lines)
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
    return lines;
}

}  // namespace

class PrintedPagesTest : public QObject {
    Q_OBJECT

private slots:
    void theSalesDetailPrintsTheSamePagesAsBefore()
    {
        Environment env;
        env.freshDatabase();
        Responder responder;
        addShopDay();
        ReportsToPdf pdf(env.root() + QStringLiteral("/pdf"));
        const qvn::Statement sql = qvn::salesDetailSql(QDate(2026, 12, 1), QDate(2026, 12, 1), std::nullopt);
        const qvn::reports::Outcome out =
            qvn::reports::run(QStringLiteral("caja2.rpt"), sql, QStringLiteral("Del 01/12/2026 al 01/12/2026"));
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.rows, 180);
        const QStringList printed = masked(pdfText(out.pdfPath));
        QVERIFY(printed.size() > 100);

        const QString expectedPath = QFINDTESTDATA("../data") + QStringLiteral("/sales_detail_printed.txt");
        QFile file(expectedPath);
        if (qEnvironmentVariableIsSet("QVN_WRITE_EXPECTED")) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(printed.join(QLatin1Char('\n')).toUtf8());
            file.close();
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(expectedPath));
        const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < std::min(expected.size(), printed.size()); ++i)
            QCOMPARE(printed[i].simplified(), expected[i].simplified());
        QCOMPARE(printed.size(), expected.size());
    }
};

QTEST_MAIN(PrintedPagesTest)
#include "printed_pages_test.moc"
