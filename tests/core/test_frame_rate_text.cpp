// The frame-rate field's text for a film's own average rate.
#include "core/FrameRateText.h"

#include <QtTest>
#include <cmath>
#include <limits>

class FrameRateTextTest : public QObject {
    Q_OBJECT

private slots:
    void textForARate_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("25") << 25.0 << "25";
        QTest::newRow("NTSC 29.97") << 30000.0 / 1001 << "30";
        QTest::newRow("59.94") << 60000.0 / 1001 << "60";
        QTest::newRow("film 23.976") << 24000.0 / 1001 << "24";
        QTest::newRow("slow motion 240") << 240.0 << "240";
        QTest::newRow("1000 is still a rate") << 1000.0 << "1000";
        QTest::newRow("half a picture per second") << 0.5 << "1";
        QTest::newRow("none named") << 0.0 << "25";
        QTest::newRow("rounds to 0") << 0.4 << "25";
        QTest::newRow("negative") << -30.0 << "25";
        QTest::newRow("absurd") << 1000.5 << "25";
        QTest::newRow("90000 (a time base)") << 90000.0 << "25";
        QTest::newRow("not a number") << std::nan("") << "25";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "25";
    }
    void textForARate() {
        QFETCH(double, rate);
        QTEST(tavo::frameRateFieldText(rate), "text");
    }
};

QTEST_GUILESS_MAIN(FrameRateTextTest)
#include "test_frame_rate_text.moc"
