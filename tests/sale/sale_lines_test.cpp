// The open sale as a table model: a new line is one inserted row, a merge
// changes one row, the view is given the texts the grid always showed; and
// the 5-cent rounding worked out on numbers gives what the rule on the
// amount's text gave, for every kind of amount.
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "platform/regional.h"
#include "sale/sale_lines.h"

namespace {

// The rounding as the sale window used to work it out: on the amount's
// text (to the cent, decimal comma), from its last two digits.
double textRule(const QString &amount, bool up)
{
    const double value = qvn::parseNumber(amount).value();
    if (value < 0)
        return -textRule(qvn::numberText(-value), up);
    if (amount.contains(QLatin1Char('E')))
        return value;
    double whole = std::floor(value);
    int a = 0;
    int b = 0;
    if (value != whole) {
        const QChar ca = amount.at(amount.size() - 2);
        if (ca == QLatin1Char(','))
            return value;
        a = ca.digitValue();
        b = amount.at(amount.size() - 1).digitValue();
    }
    if (!up) {
        b = b >= 5 ? 5 : 0;
    } else if (b >= 1 && b <= 4) {
        b = 5;
    } else if (b >= 6 && b <= 9) {
        b = 0;
        a += 1;
    }
    if (a == 10) {
        a = 0;
        whole += 1;
    }
    return qvn::parseNumber(QString::number(whole, 'f', 0) + QLatin1Char(',') + QString::number(a)
                            + QString::number(b))
        .value();
}

bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

class SaleLinesTest : public QObject {
    Q_OBJECT
private slots:
    // Every amount the totals can produce: cents from -2000 to 2000, the
    // exact halves of a cent (10,125 and the like, before the rounding to
    // the cent), sums that carry binary noise (2,34 + 0,01), amounts with
    // one and two decimals, and amounts too large to show cents.
    void numberRuleIsTheTextRule()
    {
        QList<double> amounts;
        for (int cents = -200000; cents <= 200000; ++cents)
            amounts << cents / 100.0;
        for (int mills = -20005; mills <= 20005; mills += 10)
            amounts << mills / 1000.0 << mills / 1000.0 + 1234.5;
        for (int i = 0; i < 2000; ++i) {
            amounts << 0.01 * i + 0.1 + 0.2 << 2.34 + 0.01 * i << 19.99 * i << -1.23 * i << 10.1 * i * 0.9;
            amounts << 1e12 + i * 0.01 << 9999999999999.99 - i * 0.01 << 1e13 + i * 0.1 << 1e14 + i;
        }
        amounts << 1e15 << 1.5e15 + 0.5 << 1e16 << -1e17 << 123456789012.345 << 0.005 << 0.015 << -0.005;
        int checked = 0;
        for (const double x : amounts) {
            const QString text = qvn::numberText(qvn::roundHalfEven(x, 2));
            const double up = sale::roundUpToFiveCents(x);
            const double down = sale::roundDownToFiveCents(x);
            if (!sameNumber(up, textRule(text, true)) || !sameNumber(down, textRule(text, false)))
                QFAIL(qPrintable(QStringLiteral("%1 (%2): up %3, text rule %4; down %5, text rule %6")
                                     .arg(x, 0, 'g', 17)
                                     .arg(text)
                                     .arg(up, 0, 'g', 17)
                                     .arg(textRule(text, true), 0, 'g', 17)
                                     .arg(down, 0, 'g', 17)
                                     .arg(textRule(text, false), 0, 'g', 17)));
            ++checked;
        }
        QVERIFY(checked > 400000);
    }

    // The totals of the lines, as the sale window's boxes show them.
    void totals()
    {
        SaleLines lines;
        lines.append({7790001, QStringLiteral("Cola"), 2, 10, 2, 18});
        lines.append({7790002, QStringLiteral("Pan"), 1, 1.99, 0, 1.99});
        lines.append({7790004, QStringLiteral("Agua"), -1, 1.23, 0, -1.23});
        const sale::Totals t = lines.totals();
        QCOMPARE(qvn::numberText(t.units), QStringLiteral("2"));
        QCOMPARE(qvn::numberText(t.withoutDiscount), QStringLiteral("20,8"));   // 20,76
        QCOMPARE(qvn::numberText(t.discount), QStringLiteral("2"));
        QCOMPARE(qvn::numberText(t.toPay), QStringLiteral("18,8"));             // 18,76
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
        lines.append({7790001000012, QStringLiteral("Cola"), 1, 10.1, 1.01, 9.09});
        lines.append({7790002, QStringLiteral("Pan"), -2, 1.99, 0, -3.98});
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted[1][1].toInt(), 1);
        QCOMPARE(inserted[1][2].toInt(), 1);

        lines.change(lines.find(7790001000012), 3, 3.03, 30.3 - 3.03);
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
        QCOMPARE(shown, (QStringList{"7790001000012", "Cola", "3", "10,1", "3,03", "27,27",   //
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
