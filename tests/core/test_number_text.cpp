/*
 * Checks how measured values are written as text and how typed integers and decimals are read
 * back, including the German error messages for input that is refused. The tables hold one case
 * per row, and the decimal cases are written for the comma and run a second time with comma and
 * point exchanged. Most cases pass the separator explicitly and so do not depend on the machine's
 * locale. The last tests turn to the separator taken from the system: they change the locale
 * variables of the process, have the separator read again and then restore both.
 */
#include "core/Errors.h"
#include "core/NumberText.h"

#include <QLocale>
#include <QtTest>
#include <cfloat>
#include <cmath>
#include <limits>

using namespace tavo;

// The value columns below hold long double, which Qt can store in a test table only once it is
// declared as a meta type.
Q_DECLARE_METATYPE(long double)

namespace {

// The same case written for the other separator: "," and "." trade places.
QString swapSeparators(QString text) {
    // Goes through the text once, character by character. Two replace calls in a row would turn
    // the commas made by the first back into points; here "1.000,5" becomes "1,000.5".
    for (QChar& c : text) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    return text;
}

// Adds one row per separator; text and expected are written for ",".
template <typename T>
void addBothSeparators(const char* name, const QString& text, bool valid, T expected) {
    // T has to be exactly the type of the value column, since Qt checks the type of each item put
    // into a row. The parseDecimal lambdas therefore take or pass a long double even for whole
    // numbers.
    QTest::addRow("%s [,]", name) << QChar(u',') << text << valid << expected;
    QTest::addRow("%s [.]", name) << QChar(u'.') << swapSeparators(text) << valid << expected;
}

} // namespace

class NumberTextTest : public QObject {
    Q_OBJECT
private slots:
    void formatMeasurement_data() {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<long double>("value");
        QTest::addColumn<QString>("text");
        const auto add = [](const char* name, long double value, const QString& text) {
            QTest::addRow("%s [,]", name) << QChar(u',') << value << text;
            QTest::addRow("%s [.]", name) << QChar(u'.') << value << swapSeparators(text);
        };
        const long double inf = std::numeric_limits<long double>::infinity();
        add("zero", 0.0L, "0,00");
        // A result that rounds to zero carries no minus sign; the same holds for -0.004 below.
        add("negative zero", -0.0L, "0,00");
        add("1/25", 1.0L / 25, "0,04");
        // 0.125 is exact in binary and so a true tie. Ties go away from zero: 0.13 here and -0.13
        // for the negative value.
        add("0.125 tie", 0.125L, "0,13");
        add("-0.125 tie", -0.125L, "-0,13");
        add("0.375 tie", 0.375L, "0,38");
        add("2/3", 2.0L / 3, "0,67");
        add("-1/3", -1.0L / 3, "-0,33");
        add("-0.004", -0.004L, "0,00");
        add("-0.0049", -0.0049L, "0,00");
        add("0.005", 0.005L, "0,01");
        add("-0.005", -0.005L, "-0,01");
        // The stored value lies slightly under 1.005, but rounding to 18 digits first gives 1.005
        // exactly, and the second rounding then goes up.
        add("1.005 a hair below", 1.005L, "1,01");
        add("12 x float 1000/437", 12 * static_cast<long double>(2.2883296f), "27,46");
        add("100", 100.0L, "100,00");
        add("carry into new digit", 9.995L, "10,00");
        // Only eight significant digits are kept before the two decimals are written: 1234567.891
        // becomes 1234567.9 and is then filled up to 1234567,90.
        add("seven integer digits", 1234567.891L, "1234567,90");
        add("eight integer digits", 12345678.9L, "12345679,00");
        add("largest fixed", 99999999.4999999L, "99999999,00");
        // 99999999.5 rounds to 100000000, which needs nine integer digits, so the exponent form
        // takes over. The value of the row above still rounds down and stays fixed.
        add("1e8 - 1/2", 1e8L - 0.5L, "1E08");
        add("within 18 digits of the tie", std::nextafter(1e8L - 0.5L, 0.0L), "1E08");
        // The exponent form also keeps eight digits, drops trailing zeros and writes at least two
        // digits of exponent.
        add("1.23456789e8", 1.23456789e8L, "1,2345679E08");
        add("-2.5e8", -2.5e8L, "-2,5E08");
        add("1.5e12", 1.5e12L, "1,5E12");
        // 19 exact digits: the 18-digit form rounds ...9999|5 up to ...5000, which then rounds up.
        add("18-digit rounding decides", 1000000049999999995.0L, "1,0000001E18");
        add("18-digit rounding keeps", 1000000049999999994.0L, "1E18");
        // Sign, eight digits, separator, E and a four-digit exponent make 15 characters, the limit
        // checked for every row.
        add("largest finite, 15 characters", -LDBL_MAX, "-1,1897315E4932");
        add("smallest denormal", LDBL_TRUE_MIN, "0,00");
        add("inf", inf, "INF");
        add("-inf", -inf, "-INF");
        add("nan", std::numeric_limits<long double>::quiet_NaN(), "NAN");
    }
    void formatMeasurement() {
        QFETCH(QChar, separator);
        QFETCH(long double, value);
        QFETCH(QString, text);
        const QString formatted = FormatMeasurement(value, separator);
        QCOMPARE(formatted, text);
        QVERIFY(formatted.size() <= 15);
    }

    void parseInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        const auto ok = [](const char* text, int value) {
            QTest::addRow("'%s'", text) << QString::fromUtf8(text) << true << value;
        };
        const auto bad = [](const char* text) {
            // The 0 only fills the column; for an invalid text the test looks at the error and
            // never at the value.
            QTest::addRow("'%s'", text) << QString::fromUtf8(text) << false << 0;
        };
        ok("25", 25);
        ok(" 25", 25);
        ok("   25", 25);
        ok("+25", 25);
        ok("0025", 25);
        // "$", "0x" and "x" in either case introduce hexadecimal digits: 1 * 16 + 9 = 25.
        ok("$19", 25);
        ok("0x19", 25);
        ok("0X19", 25);
        ok("x19", 25);
        ok("X19", 25);
        ok("$1a", 26);
        ok("$000000019", 25);
        ok("-25", -25);
        ok("-$19", -25);
        ok("0", 0);
        ok("-2147483648", -2147483648);
        ok("2147483647", 2147483647);
        // Hexadecimal input may fill all 32 bits and is taken as a signed pattern, so $FFFFFFFF is
        // -1. A decimal 2147483648 is refused instead of wrapping.
        ok("$FFFFFFFF", -1);
        ok("$80000000", -2147483647 - 1);
        ok("$7fffffff", 2147483647);
        // Blanks are accepted before an integer but not after it, while a decimal may have them on
        // both sides. A tab counts as a blank in neither.
        bad("25 ");
        bad("\t25");
        bad("25,0");
        bad("2.5");
        bad("2147483648");
        bad("-2147483649");
        bad("99999999999999999999");
        bad("$100000000");
        bad("");
        bad("   ");
        bad("+");
        bad("-");
        bad("--5");
        bad("+-5");
        bad("$");
        bad("0x");
        bad("$G");
        // The sign belongs before the prefix: -$19 is valid, $-19 is not.
        bad("$-19");
        bad("00x19");
        bad("1e3");
        bad("abc");
        bad("２５"); // full-width digits are not digits here
    }
    void parseInteger() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        if (valid) {
            QCOMPARE(ParseIntegerText(text), int32_t(value));
            return;
        }
        try {
            ParseIntegerText(text);
            // Reached only when the parser returns normally; without it, a text wrongly accepted
            // would pass the test unnoticed.
            QFAIL("no EConvertError");
        } catch (const EConvertError& e) {
            QCOMPARE(e.message(), "'" + text + "' ist kein gültiger Integerwert");
        }
    }

    void parseDecimal_data() {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<long double>("value");
        const auto ok = [](const char* text, long double value) {
            addBothSeparators(text, QString::fromUtf8(text), true, value);
        };
        const auto bad = [](const char* text) {
            addBothSeparators(text, QString::fromUtf8(text), false, 0.0L);
        };
        ok("12,5", 12.5L);
        bad("12.5");
        ok("1000", 1000);
        ok("+1000", 1000);
        ok("1e3", 1000);
        ok("1E3", 1000);
        ok("1e+3", 1000);
        ok("  1000  ", 1000);
        ok("1000 ", 1000);
        ok(",5", 0.5L);
        ok("+,5", 0.5L);
        ok("5,", 5);
        // A lone separator counts as a number and gives 0, also with a sign or an exponent. A lone
        // sign or a lone E does not.
        ok(",", 0);
        ok("-,", 0);
        ok(",E5", 0);
        // An exponent mark without digits is accepted and counts as exponent 0.
        ok("1E", 1);
        ok("1E-", 1);
        ok("-2,5e-3", -0.0025L);
        ok("0,1", 0.1L);
        ok("0,000000000000000000001", 1e-21L);
        ok("1E500", 1e500L);
        ok("1E0500", 1e500L);
        ok("1e499", 1e499L);
        ok("1,1E4932", 1.1e4932L);
        // Too small a value becomes 0 without an error, whereas one too large, such as 1,2E4932,
        // is refused and does not become infinity.
        ok("1E-4999", 0);
        bad("1,2E4932");
        bad("1E4999");
        bad("1E5000");
        // Refused although 1E-4999 gives 0: the exponent itself is limited to less than 5000 in
        // size, whatever the value would come to.
        bad("1E-5000");
        bad("1.000,5");
        bad("1 000");
        bad("1,2,3");
        bad("5 e3");
        bad("\t1");
        bad("abc");
        bad("");
        bad(" ");
        bad("+");
        bad("-");
        bad("E5");
        bad("e");
    }
    void parseDecimal() {
        QFETCH(QChar, separator);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(long double, value);
        if (valid) {
            QCOMPARE(ParseDecimalText(text, separator), value);
            return;
        }
        try {
            ParseDecimalText(text, separator);
            QFAIL("no EConvertError");
        } catch (const EConvertError& e) {
            QCOMPARE(e.message(), "'" + text + "' ist kein gültiger Gleitkommawert");
        }
    }

    // A long digit run is built up in 80-bit precision digit by digit before it is scaled.
    void parseDecimalManyDigits() {
        const long double value =
            ParseDecimalText(QStringLiteral("3,14159265358979323846264338"), QLatin1Char(','));
        // Between 2 and 4 neighbouring 80-bit values lie 2 * LDBL_EPSILON apart, so the result may
        // miss the literal by one last place.
        QVERIFY(std::fabs(value - 3.14159265358979323846264338L) <= 2 * LDBL_EPSILON);
    }

    void separatorFollowsTheLocale() {
        QCOMPARE(LocaleDecimalSeparator(), QLocale::system().decimalPoint().front());
        // Called without a separator, both functions fall back on the one from the locale.
        QCOMPARE(FormatMeasurement(0.04L),
                 QLatin1Char('0') + LocaleDecimalSeparator() + QLatin1String("04"));
        QCOMPARE(ParseDecimalText(QStringLiteral("12") + LocaleDecimalSeparator() + "5"), 12.5L);
    }

    void separatorIsReadAgain_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("LC_ALL de")
            << QByteArray("LC_ALL") << QByteArray("de_DE.UTF-8") << QChar(u',');
        QTest::newRow("LC_ALL en")
            << QByteArray("LC_ALL") << QByteArray("en_US.UTF-8") << QChar(u'.');
        QTest::newRow("LC_ALL C") << QByteArray("LC_ALL") << QByteArray("C") << QChar(u'.');
        QTest::newRow("LC_NUMERIC fr")
            << QByteArray("LC_NUMERIC") << QByteArray("fr_FR.UTF-8") << QChar(u',');
        // Swiss German writes the point, so the separator depends on the country as well as the
        // language.
        QTest::newRow("LANG de") << QByteArray("LANG") << QByteArray("de_CH.UTF-8") << QChar(u'.');
        QTest::newRow("LANG nl") << QByteArray("LANG") << QByteArray("nl_NL.UTF-8") << QChar(u',');
    }
    void separatorIsReadAgain() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, locale);
        QFETCH(QChar, separator);
        const QByteArray names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
        QByteArray saved[3];
        for (int i = 0; i < 3; ++i)
            saved[i] = qgetenv(names[i]);
        const QString before = FormatMeasurement(1.0L / 25);
        // LC_ALL outranks LC_NUMERIC, which outranks LANG. An inherited variable left in place
        // could hide the one this row sets.
        for (const QByteArray& name : names)
            qunsetenv(name);
        qputenv(variable, locale);
        ReloadLocaleDecimalSeparator();
        // The results are only collected here and compared after the environment is restored. A
        // failing QCOMPARE returns at once and would leave the changed locale to the following
        // tests.
        const QChar read = LocaleDecimalSeparator();
        const QString after = FormatMeasurement(1.0L / 25);
        for (int i = 0; i < 3; ++i) {
            // qgetenv gives a null array for a variable that was not set and an empty one for a
            // variable set to nothing; isNull keeps the two apart.
            if (saved[i].isNull())
                qunsetenv(names[i]);
            else
                qputenv(names[i], saved[i]);
        }
        ReloadLocaleDecimalSeparator();
        QCOMPARE(read, separator);
        QCOMPARE(after, QLatin1Char('0') + separator + QLatin1String("04"));
        // Formatting as before shows that the second reload took up the restored environment.
        QCOMPARE(FormatMeasurement(1.0L / 25), before);
    }
};

QTEST_GUILESS_MAIN(NumberTextTest)
#include "test_number_text.moc"
