/*
 * Data-driven checks of the qvn regional helpers: number text with a decimal comma, two number
 * parsers (a looser one and a decimal-only one), round-half-to-even, a checked narrowing to 16
 * bits, and the screen and database date strings. Each _data slot builds a table of named rows,
 * and QTest runs each row through the slot of the same name without the suffix. That slot fetches
 * the columns by name and type. parseDecimal links the two parsers: every text it accepts must
 * give the same result under parseNumber.
 */
#include <QTest>

#include "platform/regional.h"

class RegionalTest : public QObject {
    Q_OBJECT
private slots:
    // The rows fix the display format. The decimal separator is a comma and there is no thousands
    // grouping, even for a 13-digit barcode. Negative zero prints as plain 0. Exponent form starts
    // at 1e15 and below 0.0001, so 0.0001 stays fixed while 0.00001 becomes 1E-05.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("comma") << 12.5 << "12,5";
        QTest::newRow("cents") << 1.05 << "1,05";
        QTest::newRow("negative") << -1.25 << "-1,25";
        // 0.1 + 0.2 is 0.30000000000000004 as a double; the expected "0,3" shows that the text
        // keeps 15 significant digits and drops that noise.
        QTest::newRow("15 digits") << 0.1 + 0.2 << "0,3";
        QTest::newRow("no grouping") << 1234567.0 << "1234567";
        QTest::newRow("ean13") << 7790001000012.0 << "7790001000012";
        QTest::newRow("large") << 1e15 << "1E+15";
        QTest::newRow("small") << 0.0001 << "0,0001";
        QTest::newRow("tiny") << 0.00001 << "1E-05";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(qvn::numberText(value), text);
    }

    // Either separator is accepted, but only one per text, so a grouped figure like 1.234,5 fails.
    // Surrounding blanks, a leading plus and an exponent are allowed. A result that overflows to
    // infinity (1e999) is refused.
    void parseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "12,50" << true << 12.5;
        QTest::newRow("dot") << "12.5" << true << 12.5;
        QTest::newRow("blanks") << " 7 " << true << 7.0;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("two separators") << "1.234,5" << false << 0.0;
        // A separator beside digits on one side still counts (,5 is 0.5 and 12, is 12), but a
        // separator or minus with no digit at all fails.
        QTest::newRow("leading separator") << ",5" << true << 0.5;
        QTest::newRow("trailing separator") << "12," << true << 12.0;
        QTest::newRow("minus only") << "-" << false << 0.0;
        QTest::newRow("separator only") << "," << false << 0.0;
        QTest::newRow("minus inside") << "1-2" << false << 0.0;
        QTest::newRow("plus") << "+1,5" << true << 1.5;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("infinite") << "1e999" << false << 0.0;
    }
    void parseNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const auto parsed = qvn::parseNumber(text);
        // On invalid rows only the presence is compared; their 0.0 value column is never read.
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
    }

    // The one decimal rule of typed figures: the comma or the point; the
    // sale window's wider parser reads every such text to the same number.
    void parseDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "12,50" << true << 12.5;
        QTest::newRow("point") << "12.50" << true << 12.5;
        QTest::newRow("third decimal") << "0,125" << true << 0.125;
        QTest::newRow("blanks") << " 7 " << true << 7.0;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("trailing separator") << "12," << true << 12.0;
        QTest::newRow("grouped") << "1.234,5" << false << 0.0;
        // Unlike parseNumber, this parser refuses the plus sign and the exponent, and it refuses a
        // blank between digits.
        QTest::newRow("plus") << "+1,5" << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0.0;
        QTest::newRow("blank inside") << "1 2" << false << 0.0;
        QTest::newRow("minus only") << "-" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        // Sixty ones followed by ,5 is about 1.1111111111111111e59 as a double, so length alone
        // does not make a decimal text invalid.
        QTest::newRow("long") << QString(60, QLatin1Char('1')) + QStringLiteral(",5") << true << 1.1111111111111111e59;
    }
    void parseDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const auto parsed = qvn::parseDecimal(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid) {
            QCOMPARE(*parsed, value);
            // This compares two std::optional values. A valid decimal text must give the same
            // engaged value from parseNumber as well.
            QCOMPARE(qvn::parseNumber(text), parsed);
        }
    }

    // Ties go to the even neighbour at the given decimal place: 2.5 gives 2, 3.5 gives 4, -2.5
    // gives -2, 12.25 gives 12.2 and 12.35 gives 12.4.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        QTest::newRow("2.5 to even") << 2.5 << 0 << 2.0;
        QTest::newRow("3.5 to even") << 3.5 << 0 << 4.0;
        QTest::newRow("-2.5 to even") << -2.5 << 0 << -2.0;
        QTest::newRow("one decimal") << 12.25 << 1 << 12.2;
        QTest::newRow("one decimal up") << 12.35 << 1 << 12.4;
        QTest::newRow("plain") << 12.26 << 1 << 12.3;
        // 2.34 + 0.01 is not exactly 2.35 in binary, yet it is treated as the tie and goes to the
        // even 2.4. In the same way, 2.99 + 0.06 is treated as 3.05 and goes to 3.0, so small sum
        // error is absorbed before the tie is judged.
        QTest::newRow("sum noise is a half") << 2.34 + 0.01 << 1 << 2.4;
        QTest::newRow("sum noise, half to even") << 2.99 + 0.06 << 1 << 3.0;
        // 1.005 is stored just below 1.005, but the expected 1.0 shows it is still taken as the
        // half and sent to the even 1.00; 0.375 goes up to 0.38 because 8 is even.
        QTest::newRow("binary 1,005 is the half") << 1.005 << 2 << 1.0;
        QTest::newRow("discount half") << 0.375 << 2 << 0.38;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QCOMPARE(qvn::roundHalfEven(value, decimals), rounded);
    }

    // The full signed 16-bit range is accepted, one past the top gives an empty optional, and 4.5
    // gives 4.
    void toInt16Range()
    {
        QCOMPARE(qvn::toInt16(32767.0).value(), qint16(32767));
        QCOMPARE(qvn::toInt16(-32768.0).value(), qint16(-32768));
        QVERIFY(!qvn::toInt16(32768.0));
        QCOMPARE(qvn::toInt16(4.5).value(), qint16(4));
    }

    // Screen dates are dd/MM/yyyy, checked as real days (31/02 fails) and in that order only (ISO
    // text fails). Database text is yyyy-MM-dd HH:mm:ss, and dbDayEnd gives the day's last second,
    // so an upper bound covers the whole day.
    void dates()
    {
        QCOMPARE(qvn::dateText(QDate(2026, 3, 7)), QStringLiteral("07/03/2026"));
        QCOMPARE(qvn::parseDate(QStringLiteral("31/12/2026")).value(), QDate(2026, 12, 31));
        QVERIFY(!qvn::parseDate(QStringLiteral("31/02/2026")));
        QVERIFY(!qvn::parseDate(QStringLiteral("2026-12-31")));
        QCOMPARE(qvn::dbDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
                 QStringLiteral("2026-01-02 03:04:05"));
        QCOMPARE(qvn::dbDayEnd(QDate(2026, 1, 2)), QStringLiteral("2026-01-02 23:59:59"));
    }
};

// The helpers are run without a widget application.
QTEST_GUILESS_MAIN(RegionalTest)
#include "regional_test.moc"
