// The texts of the nonlinear fits: parameters with their standard errors in the diagram's
// number form, the equations, and the line that stands for a fit that found nothing.
#include "ui/diagram/FitText.h"

#include <QtTest>

using namespace tavo;

// Compares the texts for nonlinear fits with exact strings, so spacing, decimal sign, minus sign
// and rounding all count. A data-driven test covers single parameter lines; the others cover whole
// curve texts, where numbers are matched to symbols by position, and the sentences for fits
// without a result.
class TestFitText : public QObject {
    Q_OBJECT

private slots:
    void parameters_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("error");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");
        // The error sets the decimals of both numbers: 0.00082 has its first significant digit in
        // the fourth place, so 1.57123 becomes 1,5712 and the error 0,0008.
        QTest::newRow("period") << "de_DE"
                                << "T" << 1.57123 << 0.00082 << "s"
                                << "T = 1,5712 s ± 0,0008 s";
        QTest::newRow("damping") << "de_DE"
                                 << "δ" << 0.15049 << 0.0041 << "1/s"
                                 << "δ = 0,150 1/s ± 0,004 1/s";
        QTest::newRow("English") << "en_US"
                                 << "δ" << 0.15049 << 0.0041 << "1/s"
                                 << "δ = 0.150 1/s ± 0.004 1/s";
        // An error of 12.4 leaves no decimals, yet it stays 12 and is not cut to 10. The value
        // rounds to −1962 without the thousands separator that a German QLocale puts in by
        // default, and with the Unicode minus instead of a hyphen.
        QTest::newRow("negative, large error") << "de_DE"
                                               << "v_y∞" << -1961.7 << 12.4 << "mm/s"
                                               << "v_y∞ = −1962 mm/s ± 12 mm/s";
        QTest::newRow("phase, no grouping") << "de_DE"
                                            << "φ₀" << -0.5234 << 0.021 << "rad"
                                            << "φ₀ = −0,52 rad ± 0,02 rad";
        // The first digit of 1e-9 lies in the ninth place; the limit of six decimals makes the
        // error read as zero.
        QTest::newRow("tiny error, six places at most") << "de_DE"
                                                        << "T" << 0.8 << 1e-9 << "s"
                                                        << "T = 0,800000 s ± 0,000000 s";
    }
    void parameters() {
        QFETCH(QString, locale);
        QFETCH(QString, symbol);
        QFETCH(double, value);
        QFETCH(double, error);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        QCOMPARE(parameterText(symbol, value, error, unit, QLocale(locale)), expected);
    }

    void curveLines() {
        FittedCurve curve;
        curve.model = FitModel::DampedOscillation;
        curve.outcome = FitOutcome::Converged;
        // Values and errors share one order, here A, δ, T, φ₀, c. The unit passed in goes to A and
        // c only; the others bring their own.
        curve.values = {85.31, 0.1502, 1.57123, 0.5203, -3.12};
        curve.errors = {0.42, 0.0041, 0.00082, 0.0061, 0.11};
        const QStringList lines = curveTexts(QStringLiteral("x"), QStringLiteral("mm"), curve,
                                             QLocale(QStringLiteral("de_DE")));
        QCOMPARE(lines, QStringList({QStringLiteral("x(t) = A · e^(−δ·t) · sin(2π·t/T + φ₀) + c"),
                                     QStringLiteral("A = 85,3 mm ± 0,4 mm"),
                                     QStringLiteral("δ = 0,150 1/s ± 0,004 1/s"),
                                     QStringLiteral("T = 1,5712 s ± 0,0008 s"),
                                     QStringLiteral("φ₀ = 0,520 rad ± 0,006 rad"),
                                     QStringLiteral("c = −3,1 mm ± 0,1 mm")}));
        curve.model = FitModel::ExponentialApproach;
        // This model's order is v_y∞, τ, v_y₀. The error 1.2 leaves the first line without
        // decimals, while 0.0011 gives τ three.
        curve.values = {-1962.0, 0.2, 3.3};
        curve.errors = {1.2, 0.0011, 0.8};
        QCOMPARE(curveTexts(QStringLiteral("v_y"), QStringLiteral("mm/s"), curve,
                            QLocale(QStringLiteral("de_DE"))),
                 QStringList({QStringLiteral("v_y(t) = v_y∞ · (1 − e^(−t/τ)) + v_y₀ · e^(−t/τ)"),
                              QStringLiteral("v_y∞ = −1962 mm/s ± 1 mm/s"),
                              QStringLiteral("τ = 0,200 s ± 0,001 s"),
                              QStringLiteral("v_y₀ = 3,3 mm/s ± 0,8 mm/s")}));
    }

    void notConverged() {
        QCOMPARE(notConvergedText(QStringLiteral("φ"), FitOutcome::UncertainParameter),
                 QStringLiteral("φ(t): Fit nicht konvergiert, ein Parameter ist unsicherer als "
                                "sein eigener Wert"));
        // Only the key word is checked here, so the rest of this sentence may be reworded freely.
        QVERIFY(notConvergedText(QStringLiteral("x"), FitOutcome::NoBetterThanConstant)
                    .contains(QStringLiteral("Mittelwert")));
    }
};

QTEST_GUILESS_MAIN(TestFitText)
#include "test_fit_text.moc"
