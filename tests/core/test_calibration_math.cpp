/*
 * Checks three calibration functions down to the last bit, including wrapped integers and the
 * messages of raised errors. Each slot ending in _data fills a table, and Qt Test runs the slot of
 * the same name once per row. Where a row can name an error, errorOf turns the outcome into text
 * that is compared first, and the value counts only if no error is expected. Values are compared
 * with == and printed through describe when they differ.
 */
#include "core/Calibration.h"
#include "core/Errors.h"

#include <QtTest>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

// Lets the test tables hold long double columns, which Qt does not register by itself.
Q_DECLARE_METATYPE(long double)

using namespace tavo;

namespace {

// 21 significant digits tell apart any two values with a 64-bit significand, so two numbers that
// failed the comparison do not print alike.
QString describe(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", v);
    return QString::fromLatin1(text);
}

// Runs `compute`; returns the message of the program error it raised, or an empty text.
template <typename F> QString errorOf(F compute) {
    // Only TavoError is caught; any other exception leaves the test function and fails it.
    try {
        compute();
    } catch (const TavoError& e) {
        return e.message();
    }
    return {};
}

// The comparison is on the full text, so rewording a message in the program breaks these rows.
const QString kZeroDivide = QStringLiteral("Gleitkommadivision durch Null");
const QString kInvalidOp = QStringLiteral("Ungültige Gleitkommaoperation");
const QString kOverflow = QStringLiteral("Gleitkommaüberlauf");

} // namespace

class CalibrationMathTest : public QObject {
    Q_OBJECT
private slots:
    // The expected time is (position - t0Frame) / fps: (35 - 10) / 25 = 1 second.
    void recordingTime_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("t0Frame");
        QTest::addColumn<int>("fps");
        QTest::addColumn<long double>("expected");
        QTest::addColumn<QString>("error");
        QTest::newRow("one second after t0") << 35 << 10 << 25 << 1.0L << QString();
        QTest::newRow("before t0 is negative") << 5 << 10 << 25 << -0.2L << QString();
        QTest::newRow("on t0") << 10 << 10 << 25 << 0.0L << QString();
        // An unset t0 is -1 and enters the sum as it stands: (0 + 1) / 25 = 0.04.
        QTest::newRow("t0 unset") << 0 << -1 << 25 << 0.04L << QString();
        QTest::newRow("extended precision") << 1 << 0 << 3 << 1.0L / 3.0L << QString();
        QTest::newRow("negative rate") << 35 << 10 << -25 << -1.0L << QString();
        // The difference is expected to wrap in 32 bits: INT_MIN - 1 becomes 2147483647, and in
        // the next row INT_MAX + 1 becomes -2147483648.
        QTest::newRow("difference wraps up") << INT_MIN << 1 << 1 << 2147483647.0L << QString();
        QTest::newRow("difference wraps down") << INT_MAX << -1 << 1 << -2147483648.0L << QString();
        QTest::newRow("rate 0") << 35 << 10 << 0 << 0.0L << kZeroDivide;
        // Zero divided by zero is an invalid operation, whereas any other difference over zero is
        // a division by zero.
        QTest::newRow("rate 0 on t0") << 10 << 10 << 0 << 0.0L << kInvalidOp;
        QTest::newRow("rate 0, wrapped difference") << INT_MIN << 1 << 0 << 0.0L << kZeroDivide;
    }
    void recordingTime() {
        QFETCH(int, position);
        QFETCH(int, t0Frame);
        QFETCH(int, fps);
        QFETCH(long double, expected);
        QFETCH(QString, error);
        long double t = -12345.0L;
        // A row without an error also fails if one is raised, since the text is then not empty.
        QCOMPARE(errorOf([&] { t = tavo::recordingTime(position, t0Frame, fps); }), error);
        if (error.isEmpty())
            QVERIFY2(t == expected, qPrintable(describe(t) + " != " + describe(expected)));
    }

    // The difference is taken in whole pixels and then scaled: (130 - 120) * 0.5 = 5.
    void scaledDifference_data() {
        QTest::addColumn<int>("minuend");
        QTest::addColumn<int>("subtrahend");
        QTest::addColumn<float>("mmPerPixel");
        QTest::addColumn<long double>("expected");
        QTest::newRow("right of the Y axis") << 130 << 120 << 0.5f << 5.0L;
        QTest::newRow("left of the Y axis") << 100 << 120 << 0.5f << -10.0L;
        QTest::newRow("above the X axis") << 300 << 280 << 0.5f << 10.0L;
        QTest::newRow("negative scale") << 130 << 120 << -0.5f << -5.0L;
        // The float's own value is used, not the decimal it was typed as.
        QTest::newRow("float scale") << 3 << 0 << 0.1f << 3.0L * 0.100000001490116119384765625L;
        // 31 bits times 24 bits: exact only in extended precision.
        QTest::newRow("wide product")
            << INT_MAX << 0 << 0.1f << 2147483647.0L * 0.100000001490116119384765625L;
        // Wraps before scaling, as in recordingTime: INT_MIN - 1 becomes 2147483647.
        QTest::newRow("difference wraps") << INT_MIN << 1 << 1.0f << 2147483647.0L;
    }
    void scaledDifference() {
        QFETCH(int, minuend);
        QFETCH(int, subtrahend);
        QFETCH(float, mmPerPixel);
        QFETCH(long double, expected);
        const long double got = tavo::scaledDifference(minuend, subtrahend, mmPerPixel);
        QVERIFY2(got == expected, qPrintable(describe(got) + " != " + describe(expected)));
    }

    // The scale is the distance over the length between the two ends: sides of 300 and 400 give
    // 500, and 250 / 500 = 0.5. In the row with 16777217 the early rounding shows in the result:
    // 16777216 / 5 = 3355443.2 becomes the float 3355443.25, while the unrounded distance would
    // give 3355443.5.
    void mmPerPixelFor_data() {
        QTest::addColumn<long double>("distance");
        QTest::addColumn<QPoint>("minEnd");
        QTest::addColumn<QPoint>("maxEnd");
        QTest::addColumn<float>("expected");
        QTest::addColumn<QString>("error");
        // QPoint(Left, Top) of the two end markers.
        QTest::newRow("3-4-5 triangle")
            << 250.0L << QPoint(100, 100) << QPoint(400, 500) << 0.5f << QString();
        // Squaring drops the signs, so the order of the ends does not matter.
        QTest::newRow("ends swapped")
            << 250.0L << QPoint(400, 500) << QPoint(100, 100) << 0.5f << QString();
        QTest::newRow("horizontal")
            << 1000.0L << QPoint(0, 7) << QPoint(437, 7) << 2.2883296f << QString();
        QTest::newRow("vertical") << 10.0L << QPoint(3, 0) << QPoint(3, 40) << 0.25f << QString();
        QTest::newRow("distance 0") << 0.0L << QPoint(0, 0) << QPoint(3, 4) << 0.0f << QString();
        QTest::newRow("negative distance")
            << -250.0L << QPoint(100, 100) << QPoint(400, 500) << -0.5f << QString();
        // 16777217 is stored as the float 16777216 before the division.
        QTest::newRow("distance rounded to float first")
            << 16777217.0L << QPoint(0, 0) << QPoint(3, 4) << 3355443.25f << QString();
        // Below the smallest float the result becomes zero without an error, unlike the overflow
        // rows further down.
        QTest::newRow("too small for a float")
            << 1e-50L << QPoint(0, 0) << QPoint(1, 0) << 0.0f << QString();
        QTest::newRow("largest float") << static_cast<long double>(FLT_MAX) << QPoint(0, 0)
                                       << QPoint(0, 1) << FLT_MAX << QString();
        // 46340 squared is 2147395600, just below the 32-bit limit of 2147483647.
        QTest::newRow("longest sum that fits")
            << 46340.0L << QPoint(0, 0) << QPoint(46340, 0) << 1.0f << QString();
        QTest::newRow("distance beyond float")
            << 1e39L << QPoint(0, 0) << QPoint(3, 4) << 0.0f << kOverflow;
        // This distance fits neither float nor double, only a wider long double, and must raise
        // the same error as the row before.
        QTest::newRow("distance beyond double")
            << 1e500L << QPoint(0, 0) << QPoint(3, 4) << 0.0f << kOverflow;
        // The length is zero here; as with the recording time, the distance decides which of the
        // two errors is raised.
        QTest::newRow("ends on one pixel")
            << 250.0L << QPoint(100, 100) << QPoint(100, 100) << 0.0f << kZeroDivide;
        QTest::newRow("ends on one pixel, distance 0")
            << 0.0L << QPoint(100, 100) << QPoint(100, 100) << 0.0f << kInvalidOp;
        // 46341 squared is 2147488281, which wraps to -2147479015, and a negative number has no
        // real square root.
        QTest::newRow("square wraps negative")
            << 250.0L << QPoint(0, 0) << QPoint(46341, 0) << 0.0f << kInvalidOp;
        // Each square is 2^30 and fits; only their sum, 2^31, wraps to a negative number.
        QTest::newRow("sum wraps negative")
            << 250.0L << QPoint(0, 0) << QPoint(32768, 32768) << 0.0f << kInvalidOp;
    }
    void mmPerPixelFor() {
        QFETCH(long double, distance);
        QFETCH(QPoint, minEnd);
        QFETCH(QPoint, maxEnd);
        QFETCH(float, expected);
        QFETCH(QString, error);
        // No row expects -1, so a result that was never stored cannot pass for a right one.
        float got = -1.0f;
        QCOMPARE(errorOf([&] { got = tavo::mmPerPixelFor(distance, minEnd, maxEnd); }), error);
        // Exact: QCOMPARE would compare floats only approximately.
        if (error.isEmpty())
            QVERIFY2(got == expected, qPrintable(describe(got) + " != " + describe(expected)));
    }
};

// QPoint belongs to QtCore, so the tests run without a GUI application. The moc file is included
// because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(CalibrationMathTest)
#include "test_calibration_math.moc"
