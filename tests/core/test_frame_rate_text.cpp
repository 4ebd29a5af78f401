// The frame-rate field: the text offered for a film's own average rate, and how a typed text is
// read (whole numbers exactly as the integer rule reads them, else decimal rates).
#include "core/Errors.h"
#include "core/FrameRateText.h"

#include <QtTest>
#include <cmath>
#include <limits>

using tavo::Fraction;

Q_DECLARE_METATYPE(Fraction)

class FrameRateTextTest : public QObject {
    Q_OBJECT

private slots:
    // Cells must have exactly the column's type, so whole rates are written as 25.0; a plain 25
    // would be an int and fail at run time.
    void textForARate_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("25") << 25.0 << "25";
        // 30000 / 1001 is 29.97003, at three decimals 29.970, and the closing zero is dropped.
        // 24000 / 1001 is 23.97602 and needs all three: 23,976.
        QTest::newRow("NTSC 29.97") << 30000.0 / 1001 << "29,97";
        QTest::newRow("59.94") << 60000.0 / 1001 << "59,94";
        QTest::newRow("film 23.976") << 24000.0 / 1001 << "23,976";
        QTest::newRow("slow motion 240") << 240.0 << "240";
        QTest::newRow("239.76") << 239.76 << "239,76";
        QTest::newRow("1000 is still a rate") << 1000.0 << "1000";
        QTest::newRow("half a picture per second") << 0.5 << "0,5";
        QTest::newRow("none named") << 0.0 << "25";
        // Falls back to 25 although 0.5 above is still offered as it is, so the lower bound lies
        // between the two.
        QTest::newRow("rounds to 0") << 0.4 << "25";
        QTest::newRow("negative") << -30.0 << "25";
        // Just past the 1000 that is still accepted; rates beyond it get the fallback text too.
        QTest::newRow("absurd") << 1000.5 << "25";
        QTest::newRow("90000 (a time base)") << 90000.0 << "25";
        // NaN compares false with everything, so a range check written as two rejections would let
        // it through.
        QTest::newRow("not a number") << std::nan("") << "25";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "25";
    }
    void textForARate() {
        QFETCH(double, rate);
        QTEST(tavo::frameRateFieldText(rate, QLatin1Char(',')), "text");
    }

    void offeredTextWithAPoint() {
        // The separator comes from the argument, not from the fallback or a fixed comma.
        QCOMPARE(tavo::frameRateFieldText(30000.0 / 1001, QLatin1Char('.')), QString("29.97"));
    }

    // In rows with valid false, num and den are only fillers: the test expects an exception before
    // it fetches them.
    void readingATypedRate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("num");
        QTest::addColumn<qint64>("den");
        const QChar comma = QLatin1Char(','), point = QLatin1Char('.');
        // What the integer rule reads, read as it reads it.
        QTest::newRow("25") << "25" << comma << true << 25LL << 1LL;
        QTest::newRow("blank in front") << " 25" << comma << true << 25LL << 1LL;
        // The $ marks hexadecimal: 1 * 16 + 9 = 25.
        QTest::newRow("hexadecimal") << "$19" << comma << true << 25LL << 1LL;
        QTest::newRow("zero") << "0" << comma << true << 0LL << 1LL;
        QTest::newRow("negative") << "-25" << comma << true << -25LL << 1LL;
        // Decimal rates with the user's separator or a point.
        QTest::newRow("29,97") << "29,97" << comma << true << 2997LL << 100LL;
        // The point is accepted beside the user's own comma. The reverse does not hold: a comma is
        // refused when the separator is a point.
        QTest::newRow("239.76 by a comma user") << "239.76" << comma << true << 23976LL << 100LL;
        QTest::newRow("239.76") << "239.76" << point << true << 23976LL << 100LL;
        // The digits become the numerator over a power of ten and are not reduced: 5 / 10 here,
        // 250 / 10 for "25,0". Comparing num and den one by one pins that form, not just the
        // value.
        QTest::newRow(",5") << ",5" << comma << true << 5LL << 10LL;
        QTest::newRow("25,0 is 25") << "25,0" << comma << true << 250LL << 10LL;
        // Refused as before.
        QTest::newRow("blank behind") << "25 " << comma << false << 0LL << 0LL;
        QTest::newRow("comma for a point user") << "29,97" << point << false << 0LL << 0LL;
        // Zero and negative values pass only as whole numbers: "0" and "-25" are read above, but
        // their decimal forms are refused.
        QTest::newRow("zero decimal") << "0,0" << comma << false << 0LL << 0LL;
        QTest::newRow("negative decimal") << "-29,97" << comma << false << 0LL << 0LL;
        QTest::newRow("two separators") << "1,2,3" << comma << false << 0LL << 0LL;
        QTest::newRow("exponent") << "1e3" << comma << false << 0LL << 0LL;
        QTest::newRow("lone separator") << "," << comma << false << 0LL << 0LL;
        QTest::newRow("empty") << "" << comma << false << 0LL << 0LL;
        // Ten decimals are refused, though the value itself is an ordinary rate just above 1.
        QTest::newRow("too many decimals") << "1,0000000001" << comma << false << 0LL << 0LL;
    }
    void readingATypedRate() {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(bool, valid);
        try {
            const Fraction rate = tavo::ParseFrameRateText(text, separator);
            // Reached only when nothing was thrown, so a text that should have been refused fails
            // here.
            QVERIFY(valid);
            QFETCH(qint64, num);
            QFETCH(qint64, den);
            QCOMPARE(rate.num, num);
            QCOMPARE(rate.den, den);
        } catch (const tavo::EConvertError& error) {
            QVERIFY(!valid);
            // The message quotes the typed text unchanged, blanks included, and speaks of an
            // integer even when a decimal rate was refused.
            QCOMPARE(error.message(), "'" + text + "' ist kein gültiger Integerwert");
        }
    }
};

// Runs with a core application object but no GUI, so no display is needed.
QTEST_GUILESS_MAIN(FrameRateTextTest)
#include "test_frame_rate_text.moc"
