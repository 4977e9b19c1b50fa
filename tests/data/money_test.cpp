// The amount type: rounding half away from zero on the decimal value, the
// 5-cent rounding of the amount to pay, the texts, and the database's
// rounding of stored amounts agreeing with the program's.
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include "db/dialect.h"
#include "data/money.h"
#include "db/statement.h"
#include "support/fixture.h"

using qvn::Money;

// Each *_data slot fills the table for the slot of the same name, and QTest runs that slot once
// per row.
class MoneyTest : public QObject {
    Q_OBJECT
private slots:
    void fromAmount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("cents");
        // 1.125 is exact in binary, so it is a true half: it goes away from zero to 113, and the
        // negative row below to -113.
        QTest::newRow("half up") << 1.125 << qint64(113);
        QTest::newRow("half down negative") << -1.125 << qint64(-113);
        // The double nearest 0.615 lies a little below it, yet 62 is expected: the rounding must
        // follow the decimal value the double stands for, not its exact binary value.
        QTest::newRow("binary below the half") << 0.615 << qint64(62);
        QTest::newRow("binary below the half, negative") << -0.615 << qint64(-62);
        // The sum is not exactly 2.35 in binary; it must still give 235.
        QTest::newRow("sum noise") << 2.34 + 0.01 << qint64(235);
        // Times 100 these land just below the half in binary (100,4999...).
        QTest::newRow("x100 below the half") << 1.005 << qint64(101);
        QTest::newRow("x100 below the half, small") << 0.285 << qint64(29);
        QTest::newRow("x100 below the half, negative") << -1.005 << qint64(-101);
        // 112.49 cents is below the half, so 112.
        QTest::newRow("below the half") << 1.1249 << qint64(112);
        // 9876543.5 cents, a half, goes up to 9876544.
        QTest::newRow("large") << 98765.435 << qint64(9876544);
        QTest::newRow("zero") << 0.0 << qint64(0);
        // No number gives 0 cents rather than a failure.
        QTest::newRow("not a number") << std::nan("") << qint64(0);
    }
    void fromAmount()
    {
        QFETCH(double, amount);
        QFETCH(qint64, cents);
        QCOMPARE(Money::fromAmount(amount).cents(), cents);
    }

    // A typed amount: the comma or the point, to the cent as fromAmount
    // rounds; nothing for text that is no plain decimal.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents");   // -1: refused
        QTest::newRow("comma") << "12,50" << qint64(1250);
        QTest::newRow("point") << "12.50" << qint64(1250);
        QTest::newRow("blanks around") << " 7 " << qint64(700);
        QTest::newRow("negative") << "-3,5" << qint64(-350);
        // Same cents as fromAmount(1.005) in the table above: 101.
        QTest::newRow("third decimal") << "1,005" << qint64(101);
        QTest::newRow("third decimal, point") << "0.285" << qint64(29);
        QTest::newRow("trailing comma") << "7," << qint64(700);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("letters") << "12a" << qint64(-1);
        // A point and a comma together are refused, so no thousands grouping is read.
        QTest::newRow("grouped") << "1.234,50" << qint64(-1);
        QTest::newRow("two commas") << "1,2,3" << qint64(-1);
        QTest::newRow("exponent") << "1e3" << qint64(-1);
        QTest::newRow("endless") << "1e999" << qint64(-1);
        // A leading minus is accepted, but a leading plus is not.
        QTest::newRow("plus") << "+5" << qint64(-1);
        QTest::newRow("lone minus") << "-" << qint64(-1);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        const std::optional<Money> parsed = Money::parse(text);
        // -1 is the refused marker, so a refused parse must have no value and every other row must
        // parse; an amount of exactly -1 cent cannot appear as a row.
        QCOMPARE(parsed.has_value(), cents != -1);
        if (parsed)
            QCOMPARE(parsed->cents(), cents);
    }

    void fiveCents_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<qint64>("up");
        QTest::addColumn<qint64>("down");
        QTest::newRow("exact") << qint64(1025) << qint64(1025) << qint64(1025);
        // 1021 goes up to 1025 and down to 1020. In the negative row, -1021 goes "up" to -1025 and
        // "down" to -1020: up moves away from zero and down toward it.
        QTest::newRow("one over") << qint64(1021) << qint64(1025) << qint64(1020);
        QTest::newRow("four over") << qint64(1029) << qint64(1030) << qint64(1025);
        QTest::newRow("negative") << qint64(-1021) << qint64(-1025) << qint64(-1020);
        QTest::newRow("zero") << qint64(0) << qint64(0) << qint64(0);
    }
    void fiveCents()
    {
        QFETCH(qint64, cents);
        QFETCH(qint64, up);
        QFETCH(qint64, down);
        QCOMPARE(Money::fromCents(cents).roundedUpToFiveCents().cents(), up);
        QCOMPARE(Money::fromCents(cents).roundedDownToFiveCents().cents(), down);
    }

    void texts_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("general");
        QTest::addColumn<QString>("twoDecimals");
        // text() drops trailing zero decimals (1200 gives "12", 1250 gives "12,5"), while
        // textTwoDecimals always gives two, with a comma in both.
        QTest::newRow("whole") << qint64(1200) << QStringLiteral("12") << QStringLiteral("12,00");
        QTest::newRow("tenths") << qint64(1250) << QStringLiteral("12,5") << QStringLiteral("12,50");
        QTest::newRow("cents") << qint64(7) << QStringLiteral("0,07") << QStringLiteral("0,07");
        QTest::newRow("negative") << qint64(-65) << QStringLiteral("-0,65") << QStringLiteral("-0,65");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0") << QStringLiteral("0,00");
    }
    void texts()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, general);
        QFETCH(QString, twoDecimals);
        QCOMPARE(Money::fromCents(cents).text(), general);
        QCOMPARE(Money::fromCents(cents).textTwoDecimals(), twoDecimals);
    }

    // What the database rounds when it sums stored amounts is what the
    // program rounds: the same cents for every case above.
    void databaseRoundsAlike()
    {
        qvn::test::Environment env;
        env.freshDatabase();
        // Besides the fromAmount cases, 3 * 0.615 and -2 * 1.125 are products whose binary results
        // are not the exact decimals.
        for (const double amount : {1.125, -1.125, 0.615, -0.615, 2.35, 1.1249, 98765.435, 3 * 0.615, -2 * 1.125,
                                    1.005, 0.285, -1.005}) {
            // The amount is bound to the "?" inside the expression dialect::cents returns, so the
            // database computes the cents itself.
            const auto cents = qvn::Statement::scalar(
                QStringLiteral("SELECT %1").arg(qvn::dialect::cents(QStringLiteral("?"))), {amount});
            // Fails if the statement failed or returned NULL, before the cents are compared.
            QVERIFY(cents.isValid());
            QCOMPARE(cents.toLongLong(), Money::fromAmount(amount).cents());
        }
    }
};

// No widgets are needed; databaseRoundsAlike opens its own Environment.
QTEST_GUILESS_MAIN(MoneyTest)
#include "money_test.moc"
