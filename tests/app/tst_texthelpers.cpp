/*
 * Checks the text helpers row by row: each _data function builds a table, and the matching test
 * fetches one row and compares the helper's result. One table of amounts serves two tests, so a
 * result from an explicit locale and one from the system locale must agree. Expected texts and
 * decimal marks come from QLocale::system(), which lets the same rows hold under both comma and
 * point system locales.
 */
#include "app/texthelpers.h"
#include "platform/data/errors.h"

#include <QTest>

// This program runs once under the C locale and once under ru_RU (see CMakeLists.txt), so the
// conversion with the system locale is checked with both decimal separators.
class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void strToIntSafe_data();
    void strToIntSafe();

    void stripBlanks_data();
    void stripBlanks();

    void strToFloatCleanWithLocale_data();
    void strToFloatCleanWithLocale();
    void strToFloatCleanUsesSystemLocale_data();
    void strToFloatCleanUsesSystemLocale();

    void strToFloatIsStrict();

    void columnOf_data();
    void columnOf();

    void groupedAmountText_data();
    void groupedAmountText();
};

// Any text that is not wholly one decimal qint32, after surrounding blanks are trimmed, gives 0
// rather than an error. For example, "2147483648" is one past the largest value and gives 0.
void TestTextHelpers::strToIntSafe_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("expected");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("digits") << "42" << 42;
    QTest::newRow("negative") << "-17" << -17;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("surrounding blanks") << " 12 " << 12;
    // A leading zero does not switch to octal: "010" gives 10, not 8.
    QTest::newRow("leading zeros stay decimal") << "010" << 10;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // Written as -2147483647 - 1 because 2147483648 does not fit in an int literal, so negating it
    // would start from a wider type.
    QTest::newRow("smallest") << "-2147483648" << qint32(-2147483647 - 1);
    QTest::newRow("overflow") << "2147483648" << 0;
    QTest::newRow("trailing letters") << "12a" << 0;
    QTest::newRow("decimal fraction") << "1.5" << 0;
    QTest::newRow("inner blank") << "1 000" << 0;
    QTest::newRow("hexadecimal") << "0x10" << 0;
    QTest::newRow("blank only") << " " << 0;
    // An embedded NUL must not end the parse early and let "12" through.
    QTest::newRow("NUL and text after the digits") << QStringLiteral("12") + QChar(QChar::Null) + QStringLiteral("abc") << 0;
    QTest::newRow("NUL after the digits") << QStringLiteral("7") + QChar(QChar::Null) << 0;
}

void TestTextHelpers::strToIntSafe()
{
    QFETCH(QString, text);
    QFETCH(qint32, expected);
    QCOMPARE(::strToIntSafe(text), expected);
}

// Spaces, CR, LF and backspace are removed anywhere in the text, while tab and the no-break space
// are kept.
void TestTextHelpers::stripBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("nothing to strip") << "1234,5" << "1234,5";
    QTest::newRow("blanks, line breaks, backspace")
        << " 1 2\n3\r\n4\b5 " << "12345";
    // Because U+00A0 is kept, the ru_RU group-separator row in amountTable gives 0.
    QTest::newRow("tab and no-break space stay") << "1\t2\u00A03" << "1\t2\u00A03";
    QTest::newRow("only stripped characters") << " \r\n\b " << "";
}

void TestTextHelpers::stripBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::stripBlanks(text), expected);
}

// Each row: the text and what it gives under a comma locale (ru_RU) and a point locale (C).
static void amountTable()
{
    // Shared by both float tests. Each row holds what the text gives under ru_RU and under C, with
    // 0 for any text that does not parse whole.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("withComma");
    QTest::addColumn<double>("withPoint");

    QTest::newRow("empty") << "" << 0.0 << 0.0;
    QTest::newRow("blanks only") << " \r\n" << 0.0 << 0.0;
    QTest::newRow("integer") << "1500" << 1500.0 << 1500.0;
    // Under C the comma row gives 0, not 12: the entire text must parse.
    QTest::newRow("comma") << "12,5" << 12.5 << 0.0;
    QTest::newRow("point") << "12.5" << 0.0 << 12.5;
    QTest::newRow("negative comma") << "-0,75" << -0.75 << 0.0;
    QTest::newRow("negative point") << "-0.75" << 0.0 << -0.75;
    // Blanks are stripped before parsing, so " 1 234,56\r\n" becomes "1234,56" and gives 1234.56
    // under ru_RU.
    QTest::newRow("blanks stripped first") << " 1 234,56\r\n" << 1234.56 << 0.0;
    QTest::newRow("group separator of ru_RU") << "1\u00A0234,5" << 0.0 << 0.0;
    QTest::newRow("point groups under comma") << "1.234,5" << 0.0 << 0.0;
    QTest::newRow("comma groups under point") << "1,234.5" << 0.0 << 0.0;
    // An exponent is accepted under both locales.
    QTest::newRow("exponent") << "1e3" << 1000.0 << 1000.0;
    QTest::newRow("letters") << "12р" << 0.0 << 0.0;
    QTest::newRow("two separators") << "1,2,3" << 0.0 << 0.0;
    // inf, nan and an overflowing 1e999 all give 0 rather than a non-finite value.
    QTest::newRow("infinity") << "inf" << 0.0 << 0.0;
    QTest::newRow("not a number") << "nan" << 0.0 << 0.0;
    QTest::newRow("overflow") << "1e999" << 0.0 << 0.0;
}

void TestTextHelpers::strToFloatCleanWithLocale_data()
{
    amountTable();
}

void TestTextHelpers::strToFloatCleanWithLocale()
{
    QFETCH(QString, text);
    QFETCH(double, withComma);
    QFETCH(double, withPoint);

    // Both locales are checked explicitly here, whatever the system locale is.
    QCOMPARE(::strToFloatClean(text, QLocale(QLocale::Russian, QLocale::Russia)), withComma);
    QCOMPARE(::strToFloatClean(text, QLocale::c()), withPoint);
}

void TestTextHelpers::strToFloatCleanUsesSystemLocale_data()
{
    amountTable();
}

void TestTextHelpers::strToFloatCleanUsesSystemLocale()
{
    QFETCH(QString, text);
    QFETCH(double, withComma);
    QFETCH(double, withPoint);

    const QString separator = QLocale::system().decimalPoint();
    // Only comma or point systems are supported, since the expected value is taken from one of the
    // two columns.
    QVERIFY2(separator == "," || separator == ".", qPrintable(separator));
    const bool commaSystem = separator == ",";

    // The application's default locale must not stand in for the system's.
    const QLocale previousDefault;
    // Sets the default to the locale opposite the system's. If strToFloatClean read QLocale()
    // instead, "12,5" on a comma system would give 0 instead of 12.5.
    QLocale::setDefault(commaSystem ? QLocale::c() : QLocale(QLocale::Russian, QLocale::Russia));
    const double result = ::strToFloatClean(text);
    // Restored before QCOMPARE, because a failing QCOMPARE returns at once and would leave the
    // changed default for later rows.
    QLocale::setDefault(previousDefault);

    QCOMPARE(result, commaSystem ? withComma : withPoint);
}

void TestTextHelpers::strToFloatIsStrict()
{
    // The decimal mark comes from the system locale, so the test holds under both runs.
    const QString mark = QLocale::system().decimalPoint();
    QCOMPARE(::strToFloat(" 1500 "), 1500.0);
    QCOMPARE(::strToFloat("-12" + mark + "5"), -12.5);
    // Unlike strToFloatClean, these inputs throw ConvertError instead of giving 0.
    for (const QString &bad : {QString(), QStringLiteral("abc"), QStringLiteral("1 500"),
                               QStringLiteral("12;5"), QStringLiteral("inf")})
        QVERIFY_THROWS_EXCEPTION(ConvertError, ::strToFloat(bad));
}

// The expected column is the text after the first underscore, or empty when there is no underscore
// or nothing follows it.
void TestTextHelpers::columnOf_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("template field") << "ed_SumNal" << "SumNal";
    QTest::newRow("copied field") << "m12_SumNal" << "SumNal";
    QTest::newRow("only the first underscore splits") << "m3_Sum_Vozvr" << "Sum_Vozvr";
    QTest::newRow("no underscore") << "edSumNal" << "";
    QTest::newRow("trailing underscore") << "m3_" << "";
    QTest::newRow("empty") << "" << "";
}

void TestTextHelpers::columnOf()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, expected);
    QCOMPARE(::columnOf(fieldName), expected);
}

// Amounts are rounded to two decimals, and a result that rounds to zero shows no minus sign.
void TestTextHelpers::groupedAmountText_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected"); // written with a point, no group separators

    QTest::newRow("negative zero") << -0.0 << "0.00";
    QTest::newRow("a millionth below zero") << -0.000001 << "0.00";
    // In double arithmetic this is about -2.8e-17, a tiny negative value that must still show as
    // "0.00".
    QTest::newRow("a rounding error below zero") << (0.3 - 0.1) - 0.2 << "0.00";
    QTest::newRow("just short of half a kopeck") << -0.0049999 << "0.00";
    QTest::newRow("half a kopeck below zero") << -0.005 << "-0.01";
    QTest::newRow("a kopeck below zero") << -0.01 << "-0.01";
    QTest::newRow("a rounding error above zero") << 0.000001 << "0.00";
    QTest::newRow("rubles") << 500.5 << "500.50";
}

void TestTextHelpers::groupedAmountText()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    // Expected values are written with a point, which is replaced by the system decimal mark so
    // the same rows hold under both locales.
    QCOMPARE(::groupedAmountText(amount), QString(expected).replace(u'.', QLocale::system().decimalPoint()));
}

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
