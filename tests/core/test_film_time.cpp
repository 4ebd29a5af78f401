// A recorded point's time from the film's own clock, and the decimals a recording writes it
// with: today's (picture - t0) / rate on an even clock, bit for bit; the stamped times on an
// uneven one; distinct texts at any rate.
#include "core/Calibration.h"
#include "core/Errors.h"
#include "core/FilmTime.h"
#include "core/NumberText.h"

#include <QSet>
#include <QtTest>
#include <cmath>

using namespace tavo;

namespace {

// A film's clock as an MPEG stream stamps it: 90 kHz ticks from a start of half a second.
FilmClock stampedEvenClock(int pictures, int ticksPerPicture) {
    FilmClock clock;
    clock.pictureCount = pictures;
    clock.timeBase = {1, 90000};
    clock.averageRate = {90000, ticksPerPicture};
    for (int p = 0; p < pictures; ++p)
        clock.ticks.push_back(45000 + int64_t(p) * ticksPerPicture);
    return clock;
}

// A phone's clock in milliseconds: about 30 pictures a second with jitter and three skipped.
FilmClock phoneClock() {
    FilmClock clock;
    clock.timeBase = {1, 1000};
    clock.averageRate = {2857, 100};
    const int gaps[] = {33, 34, 33, 67, 33, 32, 35, 33, 66, 34, 33, 33, 34, 67, 33};
    int64_t ms = 120;
    for (int i = 0; i < 30; ++i) {
        clock.ticks.push_back(ms);
        ms += gaps[i % 15];
    }
    clock.pictureCount = int(clock.ticks.size());
    return clock;
}

RecordingTiming timingOf(const FilmClock& clock, int t0, Fraction rate, bool asOffered) {
    RecordingTiming timing;
    timing.clock = &clock;
    timing.t0Picture = t0;
    timing.rate = rate;
    timing.rateAsOffered = asOffered;
    return timing;
}

} // namespace

class TestFilmTime : public QObject {
    Q_OBJECT

private slots:
    // On an even clock every t is bit for bit what (picture - t0) / rate gives, whatever form
    // the clock takes and whatever whole rate is typed.
    void evenClockGivesTodaysTimes() {
        const FilmClock plain = FilmClock::even(200, {25, 1});
        const FilmClock stamped = stampedEvenClock(200, 3600);
        for (const FilmClock* clock : {&plain, &stamped}) {
            for (int rate : {25, 30, 24, 7, -25, 1000}) {
                const RecordingTiming timing = timingOf(*clock, 10, {rate, 1}, rate == 25);
                for (int p = 0; p < 200; ++p) {
                    if (p == 10)
                        continue;
                    const long double expected = recordingTime(p, 10, rate);
                    QCOMPARE(recordingTime(timing, p), expected);
                }
            }
        }
    }

    void unevenClockGivesTheStampedTimes() {
        const FilmClock clock = phoneClock();
        const RecordingTiming timing = timingOf(clock, 2, {2857, 100}, true);
        for (int p = 0; p < clock.pictureCount; ++p) {
            const long double stamped = (clock.ticks[size_t(p)] - clock.ticks[2]) / 1000.0L;
            QVERIFY(std::abs(recordingTime(timing, p) - stamped) < 1e-15L);
        }
        // A typed rate other than the offered one stretches the clock: a slow-motion film
        // shown at 30 but filmed at 240 runs eight times slower.
        const FilmClock slow = FilmClock::even(50, {30, 1});
        QCOMPARE(double(recordingTime(timingOf(slow, 0, {240, 1}, false), 24)), 0.1);
        QCOMPARE(double(recordingTime(timingOf(slow, 0, {2997, 100}, false), 2997)) / 100, 1.0);
    }

    void refusedTimes() {
        const FilmClock even = FilmClock::even(10, {25, 1});
        QVERIFY_THROWS_EXCEPTION(EZeroDivide, recordingTime(timingOf(even, 0, {0, 1}, false), 3));
        QVERIFY_THROWS_EXCEPTION(EInvalidOp, recordingTime(timingOf(even, 3, {0, 1}, false), 3));

        FilmClock backwards = phoneClock();
        backwards.ticks[5] = backwards.ticks[3]; // runs back, and names two pictures at one time
        const RecordingTiming timing = timingOf(backwards, 0, {2857, 100}, true);
        QVERIFY_THROWS_EXCEPTION(EMeasureError, recordingTime(timing, 5));
        QVERIFY_THROWS_EXCEPTION(EMeasureError, recordingTime(timing, 4));
        QVERIFY_THROWS_EXCEPTION(EMeasureError,
                                 recordingTime(timingOf(backwards, 4, {2857, 100}, true), 9));
        QCOMPARE(double(recordingTime(timing, 9)),
                 (backwards.ticks[9] - backwards.ticks[0]) / 1000.0);
    }

    void decimalsOfARecording_data() {
        QTest::addColumn<int>("ticksPerPicture"); // of 90 kHz
        QTest::addColumn<int>("decimals");
        QTest::newRow("25 fps") << 3600 << 2;
        QTest::newRow("50 fps") << 1800 << 2;
        QTest::newRow("100 fps") << 900 << 2;
        QTest::newRow("30 fps") << 3000 << 4;
        QTest::newRow("60 fps") << 1500 << 4;
        QTest::newRow("120 fps") << 750 << 4;
        QTest::newRow("240 fps") << 375 << 4;
        QTest::newRow("29.97 fps") << 3003 << 4;
    }
    // Every picture's t written with the recording's decimals lies within 0.05 ms of its value
    // and no two pictures share a text.
    void decimalsOfARecording() {
        QFETCH(int, ticksPerPicture);
        const FilmClock clock = stampedEvenClock(2000, ticksPerPicture);
        const RecordingTiming timing = timingOf(clock, 7, clock.averageRate, true);
        const int decimals = timeDecimalsFor(timing);
        QTEST(decimals, "decimals");
        QSet<QString> texts;
        for (int p = 0; p < clock.pictureCount; ++p) {
            const long double t = p == 7 ? 0 : recordingTime(timing, p);
            const QString text = FormatMeasurement(t, QLatin1Char('.'), decimals);
            QVERIFY2(std::abs(text.toDouble() - double(t)) <= 0.00005 + 1e-12, qPrintable(text));
            texts.insert(text);
        }
        QCOMPARE(texts.size(), clock.pictureCount);
    }

    void decimalsOfAPhoneClock() {
        const FilmClock clock = phoneClock();
        QCOMPARE(timeDecimalsFor(timingOf(clock, 0, clock.averageRate, true)), 3);
        // Typed 30 on that film: the clock is stretched by 28.57 / 30, no longer whole ms.
        QCOMPARE(timeDecimalsFor(timingOf(clock, 0, {30, 1}, false)), 4);
    }

    void formatWithMoreDecimals() {
        const QChar c = QLatin1Char(',');
        QCOMPARE(FormatMeasurement(1.0L / 30, c, 4), QString("0,0333"));
        QCOMPARE(FormatMeasurement(-1.0L / 240, c, 4), QString("-0,0042"));
        QCOMPARE(FormatMeasurement(0.0L, c, 4), QString("0,0000"));
        QCOMPARE(FormatMeasurement(-0.00001L, c, 4), QString("0,0000"));
        QCOMPARE(FormatMeasurement(123.4567891L, c, 6), QString("123,456789"));
        QCOMPARE(FormatMeasurement(2.0L / 3, c, 2), FormatMeasurement(2.0L / 3, c));
    }
};

QTEST_GUILESS_MAIN(TestFilmTime)
#include "test_film_time.moc"
