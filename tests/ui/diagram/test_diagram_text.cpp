/*
 * Checks how a diagram's numbers, fit equations, acceleration and masses are put into text, and
 * how a typed mass is read back. The fits are filled in by hand through one helper, so no fitting
 * runs and each expected string follows from the coefficients alone. Locales are passed in
 * explicitly, so the results do not hang on the machine's settings. The number and mass tests take
 * their rows from the _data slot of the same name, which QtTest calls first.
 */
#include "ui/diagram/DiagramText.h"

#include <QtTest>

using namespace tavo;

namespace {

// Coefficients go up by power: c0 in mm, c1 in mm/s, c2 in mm/s². Only the quadratic term gets an
// error, as the acceleration comes from that term alone.
PolynomialFit fitOf(int degree, double c0, double c1, double c2, double error2, bool errors) {
    PolynomialFit fit;
    fit.degree = degree;
    fit.coefficients = {c0, c1, c2};
    fit.standardErrors = {0.0, 0.0, error2};
    fit.hasStandardErrors = errors;
    return fit;
}

} // namespace

class DiagramTextTest : public QObject {
    Q_OBJECT

private slots:
    void numbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        // The expected minus is the typographic sign U+2212, not the ASCII hyphen.
        QTest::newRow("negative") << -9.8123 << 2 << "−9,81"
                                  << "−9.81";
        QTest::newRow("no grouping") << 12345.678 << 2 << "12345,68"
                                     << "12345.68";
        // Plain rounding of -0.004 to two places would give a zero with a minus; the sign has to
        // go once only zeros are left.
        QTest::newRow("rounds to zero from below") << -0.004 << 2 << "0,00"
                                                   << "0.00";
        QTest::newRow("three places") << 0.0456 << 3 << "0,046"
                                      << "0.046";
    }
    void numbers() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, german);
        QFETCH(QString, english);
        QCOMPARE(diagramNumber(value, decimals, QLocale(QLocale::German, QLocale::Germany)),
                 german);
        QCOMPARE(diagramNumber(value, decimals, QLocale(QLocale::English, QLocale::UnitedStates)),
                 english);
    }

    void equationsAndAcceleration() {
        const QLocale german(QLocale::German, QLocale::Germany);
        // The acceleration is twice c2, turned from mm/s² into m/s²: 2 * -4905.123 / 1000 =
        // -9.810. Its error goes the same way: 2 * 12.5 / 1000 = 0.025, shown as 0,03.
        const PolynomialFit parabola = fitOf(2, 120.5, 3201.55, -4905.123, 12.5, true);
        QCOMPARE(parabolaEquation(QStringLiteral("y"), parabola, german),
                 QStringLiteral("y(t) = −4905,12 mm/s² · t² + 3201,55 mm/s · t + 120,50 mm"));
        QCOMPARE(accelerationText(QStringLiteral("y"), parabola, german),
                 QStringLiteral("a_y = −9,81 m/s² ± 0,03 m/s²"));
        // The error decides the places: down to its first digit, two to four of them.
        const PolynomialFit precise = fitOf(2, 0.0, 0.0, -4905.0, 1.7, true);
        // 2 * 1.7 / 1000 = 0.0034 has its first digit in the third place, so both numbers get
        // three.
        QCOMPARE(accelerationText(QStringLiteral("y"), precise, german),
                 QStringLiteral("a_y = −9,810 m/s² ± 0,003 m/s²"));
        // An error of 2e-12 would ask for many more places; four is the limit.
        const PolynomialFit exact = fitOf(2, 0.0, 0.0, -4905.0, 1e-9, true);
        QCOMPARE(accelerationText(QStringLiteral("y"), exact, german),
                 QStringLiteral("a_y = −9,8100 m/s² ± 0,0000 m/s²"));
        // An error of 0.8 would need one place only; two is the least.
        const PolynomialFit rough = fitOf(2, 0.0, 0.0, -4905.0, 400.0, true);
        QCOMPARE(accelerationText(QStringLiteral("y"), rough, QLocale::c()),
                 QStringLiteral("a_y = −9.81 m/s² ± 0.80 m/s²"));
        // A negative constant turns the joining plus into a minus and is then written without its
        // own sign.
        const PolynomialFit line = fitOf(1, -15.2, 812.344, 0.0, 0.0, true);
        QCOMPARE(lineEquation(QStringLiteral("x"), line, german),
                 QStringLiteral("x(t) = 812,34 mm/s · t − 15,20 mm"));
        const PolynomialFit leftwards = fitOf(1, 0.001, -0.5, 0.0, 0.0, true);
        QCOMPARE(lineEquation(QStringLiteral("x"), leftwards, QLocale::c()),
                 QStringLiteral("x(t) = −0.50 mm/s · t + 0.00 mm"));
        // Three points fit a parabola exactly; nothing is left to estimate the error from.
        const PolynomialFit three = fitOf(2, 0.0, 0.0, 4905.0, 0.0, false);
        QCOMPARE(accelerationText(QStringLiteral("y"), three, german),
                 QStringLiteral("a_y = 9,81 m/s² (Standardfehler erst ab vier Punkten)"));
    }

    // A mass typed in the German or the C form reads back as it is shown; nothing typed is "no
    // mass"; what is not a mass above zero is refused and leaves the mass as it was.
    void masses_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("grams"); // 0: none
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "300" << true << 300.0 << "300";
        QTest::newRow("comma") << " 12,5 " << true << 12.5 << "12,5";
        QTest::newRow("point") << "12.25" << true << 12.25 << "12,25";
        // Showing rounds to three places, reading does not: the mass stays 0.0005.
        QTest::newRow("fine") << "0,0005" << true << 0.0005 << "0,001";
        QTest::newRow("empty") << "  " << true << 0.0 << "";
        QTest::newRow("zero") << "0" << false << 0.0 << "";
        QTest::newRow("negative") << "-5" << false << 0.0 << "";
        QTest::newRow("word") << "dreihundert" << false << 0.0 << "";
        QTest::newRow("unit") << "300 g" << false << 0.0 << "";
        QTest::newRow("infinite") << "inf" << false << 0.0 << "";
    }
    void masses() {
        QFETCH(QString, typed);
        QFETCH(bool, read);
        QFETCH(double, grams);
        QFETCH(QString, shown);
        const QLocale german(QLocale::German, QLocale::Germany);
        // Starts with a mass, so that blank input has to clear it and refused input has to leave
        // it.
        std::optional<double> mass = 7.0;
        QCOMPARE(readMassText(typed, german, mass), read);
        if (!read) {
            QCOMPARE(mass, std::optional<double>(7.0));
            return;
        }
        QCOMPARE(mass, grams > 0 ? std::optional<double>(grams) : std::nullopt);
        QCOMPARE(massText(mass, german), shown);
    }
};

QTEST_APPLESS_MAIN(DiagramTextTest)
#include "test_diagram_text.moc"
