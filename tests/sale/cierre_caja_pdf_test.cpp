// The cash close printed to a PDF file: the receipt page of the ticket
// (80 mm wide, as long as the close) ending with the close's three figures
// (what was billed, the rounding, what the drawer holds), cents included; a long category name goes on in the next line instead of off the
// page. Reads the file with poppler's pdfinfo and pdftotext.
#include <QPushButton>
#include <QTest>

#include "db/errors.h"
#include "data/session.h"
#include "sale/Cierre_Caja.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/pdf_pages.h"
#include "support/report_capture.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

void addSale(qint64 seller, qint64 order, qint64 product, qint64 quantity, double price)
{
    exec(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, "
                        "desc_momento, precio_costo) VALUES (?, ?, 0, ?, ?, ?, 0, 1)"),
         {order, product, quantity, price, price});
    exec(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
                        "VALUES (?, ?, '2026-12-10 10:00:00', 0, 0)"),
         {order, seller});
}

}  // namespace

class CierreCajaPdfTest : public QObject {
    Q_OBJECT
private slots:
    void receiptPageEndsWithTheFigures()
    {
        if (!popplerInstalled())
            QSKIP("poppler-utils is not installed");
        Environment env;
        env.freshDatabase();
        const QString folder = env.root() + QStringLiteral("/printed");
        const ReportsToPdf toPdf(folder);
        Responder responder;
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        qvn::SessionState &s = qvn::session();
        s = qvn::SessionState();
        s.lang = 1;
        s.c_caja = 1;
        s.perfil = QStringLiteral("2");
        s.usuario_id = QStringLiteral("3");
        s.usu_nom = QStringLiteral("Ana Perez");
        const int bebidas = addCategory(QStringLiteral("Bebidas"), 0);
        const int almacen = addCategory(QStringLiteral("Almacen"), 0);
        const int limpieza = addCategory(QStringLiteral("Articulos de limpieza, perfumeria y bazar del hogar"), 0);
        addProduct(7790001, QStringLiteral("Agua"), 943.4, bebidas, 100);
        addProduct(7790003, QStringLiteral("Arroz"), 600.05, almacen, 100);
        addProduct(7790005, QStringLiteral("Lavandina"), 0.5, limpieza, 100);
        addSale(3, 1, 7790001, 3, 943.4);     // 2830,2
        addSale(3, 2, 7790003, 5, 600.05);    // 3000,25
        addSale(3, 3, 7790005, 12345, 0.5);   // 6172,5
        addSale(3, 4, 7790001, 1, 1.125);     // a row of an older file: 1,13, paid 1,15

        {
            Cierre_Caja window;
            QVERIFY(window.closeResult().ok());
            responder.answer(qvn::MsgAnswer::Yes);
            QTest::mouseClick(window.b_imprimir, Qt::LeftButton);
        }
        qvn::setErrorReporter({});
        QVERIFY(responder.shownOf(QStringLiteral("error_box")).isEmpty());

        const QString pdf = onlyFile(folder, QStringLiteral("*.pdf"));
        QVERIFY(!pdf.isEmpty());

        // The receipt roll's width; one page, shorter than a sheet of A4.
        const PdfPages pages = pdfPages(pdf);
        QVERIFY2(qAbs(pages.size.width() - kReceiptWidthPoints) < 1.0, qPrintable(pages.info));
        QVERIFY2(pages.size.height() > 50 && pages.size.height() < 400, qPrintable(pages.info));
        QCOMPARE(pages.count, 1);

        // The close ends with its figures, to the cent, on the page.
        QStringList lines = pdfText(pdf).split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = line.simplified();
        lines.removeAll(QString());
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().startsWith(QStringLiteral("CIERRE DE CAJA CON FECHA: ")), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("Total Facturado: $3000,25")));
        QVERIFY(lines.contains(QStringLiteral("Total Facturado: $2831,33")));
        QCOMPARE(lines.mid(lines.size() - 3), (QStringList{"TOTAL FACTURADO: 12004,08", "REDONDEO: 0,02",
                                                           "TOTAL EN CAJA: 12004,1"}));

        // Every word is on the page, the long line's end included.
        QStringList words;
        for (const PdfWord &w : pdfWords(pdf)) {
            QVERIFY2(w.xMax <= pages.size.width(), qPrintable(w.text));
            words << w.text;
        }
        QVERIFY2(words.join(' ').contains(QStringLiteral("perfumeria y bazar del hogar : 12345")),
                 qPrintable(words.join(' ')));
    }
};

QTEST_MAIN(CierreCajaPdfTest)
#include "cierre_caja_pdf_test.moc"
