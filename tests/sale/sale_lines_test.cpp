// The open sale as a table model: a new line is one inserted row, a merge
// changes one row, the view is given the texts of the line's figures; a line
// charges its list price less the discount rounded to the cent, and every
// figure and total is exact in cents.
#include <QSignalSpy>
#include <QTest>

#include "platform/regional.h"
#include "sale/sale_lines.h"

using qvn::Money;

namespace {

Money amount(const char *text)
{
    return Money::fromAmount(qvn::parseNumber(QString::fromLatin1(text)).value());
}

qvn::SaleLineValues lineOf(qint64 code, const char *list, int percent, qint64 quantity)
{
    return {code, QStringLiteral("Producto"), quantity, amount(list), qvn::chargedPrice(amount(list), percent)};
}

}  // namespace

class SaleLinesTest : public QObject {
    Q_OBJECT
private slots:
    // The price charged is the list price less the discount, to the cent
    // (half away from zero on the decimal value); the line is the quantity
    // times that price, its discount the quantity times the difference.
    void priceCharged_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("percent");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QStringList>("cells");   // list price, discount, line as the grid shows them
        QTest::addColumn<QString>("charged");
        QTest::newRow("no discount") << "1,99" << 0 << qint64(2) << QStringList{"1,99", "0", "3,98"} << "1,99";
        QTest::newRow("half cent up: 1,25 at 10 %") << "1,25" << 10 << qint64(1) << QStringList{"1,25", "0,12", "1,13"}
                                                   << "1,13";
        QTest::newRow("1,25 at 10 %, three") << "1,25" << 10 << qint64(3) << QStringList{"1,25", "0,36", "3,39"}
                                            << "1,13";
        QTest::newRow("1,25 at 10 %, a return") << "1,25" << 10 << qint64(-1)
                                               << QStringList{"1,25", "-0,12", "-1,13"} << "1,13";
        QTest::newRow("binary below the half: 1,5 at 33 %") << "1,5" << 33 << qint64(1)
                                                            << QStringList{"1,5", "0,49", "1,01"} << "1,01";
        QTest::newRow("binary below the half: 4,10 at 15 %, two returned")
            << "4,1" << 15 << qint64(-2) << QStringList{"4,1", "-1,22", "-6,98"} << "3,49";
        QTest::newRow("0,90 at 15 %, three") << "0,9" << 15 << qint64(3) << QStringList{"0,9", "0,39", "2,31"}
                                            << "0,77";
        QTest::newRow("185,57 at 15 %") << "185,57" << 15 << qint64(1) << QStringList{"185,57", "27,84", "157,73"}
                                       << "157,73";
        QTest::newRow("9,99 at 33 %, two") << "9,99" << 33 << qint64(2) << QStringList{"9,99", "6,6", "13,38"}
                                          << "6,69";
        QTest::newRow("10 at 10 %, two") << "10" << 10 << qint64(2) << QStringList{"10", "2", "18"} << "9";
        QTest::newRow("list price 0,615 read to the cent") << "0,615" << 0 << qint64(2)
                                                          << QStringList{"0,62", "0", "1,24"} << "0,62";
        QTest::newRow("all off") << "3,3" << 100 << qint64(1) << QStringList{"3,3", "3,3", "0"} << "0";
    }
    void priceCharged()
    {
        QFETCH(QString, list);
        QFETCH(int, percent);
        QFETCH(qint64, quantity);
        QFETCH(QStringList, cells);
        QFETCH(QString, charged);
        const qvn::SaleLineValues line = lineOf(7790001, qPrintable(list), percent, quantity);
        QCOMPARE(line.charged.text(), charged);
        QCOMPARE((QStringList{sale::cellText(line, 3), sale::cellText(line, 4), sale::cellText(line, 5)}), cells);
        QCOMPARE(line.total(), line.charged * quantity);
        QCOMPARE(line.gross() - line.discount(), line.total());
    }

    // The totals of the lines, as the sale window's boxes show them.
    void totals()
    {
        SaleLines lines;
        lines.append(lineOf(7790001, "10", 10, 2));
        lines.append(lineOf(7790002, "1,99", 0, 1));
        lines.append(lineOf(7790004, "1,23", 0, -1));
        const sale::Totals t = lines.totals();
        QCOMPARE(t.units, qint64(2));
        QCOMPARE(t.withoutDiscount.text(), QStringLiteral("20,8"));   // 20,76
        QCOMPARE(t.discount.text(), QStringLiteral("2"));
        QCOMPARE(t.total.text(), QStringLiteral("18,76"));
        QCOMPARE(t.toPay.text(), QStringLiteral("18,8"));
        QCOMPARE(t.rounding().text(), QStringLiteral("0,04"));
    }

    // Half-cent lines: the total is the exact sum of the lines shown, and
    // the amount to pay that sum rounded up to 5 cents.
    void totalIsTheSumOfTheLinesShown()
    {
        SaleLines lines;
        lines.append(lineOf(1, "1,25", 10, 1));    // 1,13
        lines.append(lineOf(2, "1,25", 10, 3));    // 3,39
        lines.append(lineOf(3, "1,5", 33, 2));     // 2,02
        lines.append(lineOf(4, "4,1", 15, -2));    // -6,98
        lines.append(lineOf(5, "185,57", 15, 1));  // 157,73
        Money shown;
        for (int r = 0; r < lines.rowCount(); ++r)
            shown += amount(qPrintable(lines.index(r, 5).data().toString()));
        const sale::Totals t = lines.totals();
        QCOMPARE(shown.text(), QStringLiteral("157,29"));
        QCOMPARE(t.total, shown);
        QCOMPARE(t.toPay.text(), QStringLiteral("157,3"));
        QCOMPARE(t.gross - t.discount, t.total);
    }

    // A new line inserts one row at the end; a merge changes that row only;
    // the view reads the grid's texts and titles.
    void rowsAndTexts()
    {
        SaleLines lines;
        lines.setTitles({"CODIGO", "DESCRIPCION", "CANT.", "PRECIO U.", "DESC.", "TOTAL"});
        QSignalSpy inserted(&lines, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&lines, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&lines, &QAbstractItemModel::modelReset);
        lines.append(lineOf(7790001000012, "10,1", 10, 1));
        lines.append({7790002, QStringLiteral("Pan"), -2, amount("1,99"), amount("1,99")});
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted[1][1].toInt(), 1);
        QCOMPARE(inserted[1][2].toInt(), 1);

        QCOMPARE(lines.find(7790001000012, amount("9,09")), 0);
        QCOMPARE(lines.find(7790001000012, amount("10,1")), -1);
        lines.change(lines.find(7790001000012), 3);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 0);
        QCOMPARE(changed[0][1].toModelIndex().row(), 0);
        QCOMPARE(reset.size(), 0);

        QCOMPARE(lines.rowCount(), 2);
        QCOMPARE(lines.columnCount(), 6);
        QStringList shown;
        for (int r = 0; r < lines.rowCount(); ++r)
            for (int c = 0; c < 6; ++c)
                shown << lines.index(r, c).data().toString();
        QCOMPARE(shown, (QStringList{"7790001000012", "Producto", "3", "10,1", "3,03", "27,27",   //
                                     "7790002", "Pan", "-2", "1,99", "0", "-3,98"}));
        QCOMPARE(lines.headerData(3, Qt::Horizontal).toString(), QStringLiteral("PRECIO U."));
        QCOMPARE(lines.find(7790002), 1);
        QCOMPARE(lines.find(7790003), -1);

        lines.remove(0);
        QCOMPARE(lines.rowCount(), 1);
        QCOMPARE(lines.index(0, 1).data().toString(), QStringLiteral("Pan"));
        lines.clear();
        QCOMPARE(lines.rowCount(), 0);
    }
};

QTEST_MAIN(SaleLinesTest)
#include "sale_lines_test.moc"
