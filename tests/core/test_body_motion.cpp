#include "core/BodyMotion.h"

#include <QtTest>
#include <cmath>

using namespace tavo;

namespace {

// A body moving at `velocity` mm/s from `x0` mm until `contact` s and at `after` mm/s from
// there, seen on pictures 0..count-1 at 25 per second except `missing` ones.
BodyPath moving(double grams, double x0, double velocity, double after, double contact, int count,
                std::vector<int> missing = {}) {
    BodyPath path{grams, {}};
    const double xContact = x0 + velocity * contact;
    for (int frame = 0; frame < count; ++frame) {
        if (std::find(missing.begin(), missing.end(), frame) != missing.end())
            continue;
        const double t = frame / 25.0;
        const double x = t <= contact ? x0 + velocity * t : xContact + after * (t - contact);
        path.samples.push_back({frame, t, x, 10.0 * grams / 100.0});
    }
    return path;
}

} // namespace

class TestBodyMotion : public QObject {
    Q_OBJECT

private slots:
    // Elastic collision of 200 g at 600 mm/s with 300 g at -200 mm/s: p = 0.06 kg m/s before
    // and after; the centre of mass moves at 120 mm/s throughout.
    void collisionKeepsMomentumAndCentre() {
        const double contact = 0.5; // between pictures 12 and 13
        const std::vector<BodyPath> bodies{moving(200, 0, 600, -360, contact, 25, {4}),
                                           moving(300, 500, -200, 440, contact, 25, {20})};
        const std::vector<BodySample> centre = CentreOfMass(bodies);
        QCOMPARE(int(centre.size()), 23); // pictures 4 and 20 lack a body
        for (const BodySample& s : centre) {
            QVERIFY(s.frame != 4 && s.frame != 20);
            QVERIFY2(std::fabs(s.x - (300.0 + 120.0 * s.t)) < 1e-9,
                     qPrintable(QString::number(s.t)));
            QCOMPARE(s.y, (200 * 20.0 + 300 * 30.0) / 500);
        }

        const std::vector<FrameValue> momentum = TotalMomentumX(bodies);
        // Each body's first and last picture have no velocity; pictures 4 and 20 neither for
        // the body seen there, but their neighbours take the gap in their stride.
        QCOMPARE(int(momentum.size()), 21);
        for (const FrameValue& p : momentum) {
            const bool nearContact = std::fabs(p.t - contact) < 0.05;
            if (!nearContact)
                QVERIFY2(std::fabs(p.value - 0.06) < 1e-12, qPrintable(QString::number(p.t)));
        }

        std::vector<std::optional<PolynomialFit>> before, after;
        for (const BodyPath& body : bodies) {
            std::vector<TimedValue> early, late;
            for (const BodySample& s : body.samples)
                (s.t <= contact ? early : late).push_back({s.t, s.x});
            before.push_back(FitLine(early));
            after.push_back(FitLine(late));
        }
        QCOMPARE(MomentumOfLines({200, 300}, before).value_or(0), 0.06);
        QVERIFY(std::fabs(MomentumOfLines({200, 300}, after).value_or(0) - 0.06) < 1e-12);
    }

    void withoutWhatItNeeds() {
        const BodyPath a = moving(200, 0, 100, 100, 1, 5);
        const BodyPath massless = moving(0, 0, 100, 100, 1, 5);
        QVERIFY(CentreOfMass({}).empty());
        QVERIFY(CentreOfMass({massless, massless}).empty());
        QVERIFY(TotalMomentumX({}).empty());
        QCOMPARE(int(TotalMomentumX({a, massless}).size()), 3);
        QVERIFY(!MomentumOfLines({200, 300}, {FitLine({{0, 0}, {1, 1}, {2, 2}}), std::nullopt}));
        QVERIFY(!MomentumOfLines({}, {}));
        QVERIFY(!MomentumOfLines({200}, {std::nullopt, std::nullopt}));
    }
};

QTEST_GUILESS_MAIN(TestBodyMotion)
#include "test_body_motion.moc"
