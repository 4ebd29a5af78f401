#include "ui/controls/TrackBar.h"
#include "ui/controls/VideoPanel.h"

#include <QStyleOptionSlider>
#include <QtTest>
#include <algorithm>
#include <vector>

using namespace tavo;

namespace {

// Exposes the slider's style option so a test can find the thumb.
class ProbedTrackBar : public TrackBar {
public:
    QPoint thumbCentre() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this)
            .center();
    }
};

// Records the slider's value at every change notification, and whether the user caused it.
struct ChangeLog {
    explicit ChangeLog(TrackBar& bar) {
        QObject::connect(&bar, &TrackBar::changed, [this, &bar] {
            values.push_back(bar.Position());
            byUser.push_back(bar.ByUser());
        });
    }
    // Every notification was the user's (true) or the program's (false).
    bool allBy(bool user) const {
        return std::all_of(byUser.begin(), byUser.end(), [user](bool b) { return b == user; });
    }
    std::vector<int> values;
    std::vector<bool> byUser;
};

using Values = std::vector<int>;

} // namespace

Q_DECLARE_METATYPE(Values)

class PlaybackWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void trackBarProgramChange_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<Values>("fired");
        // The bar starts at 0..10 with the thumb at `position`.
        QTest::newRow("new position") << 3 << "Position" << 7 << Values{7};
        QTest::newRow("same position") << 3 << "Position" << 3 << Values{};
        QTest::newRow("position clamped to max") << 3 << "Position" << 50 << Values{10};
        QTest::newRow("already at max") << 10 << "Position" << 50 << Values{};
        QTest::newRow("below min") << 0 << "Position" << -1 << Values{};
        QTest::newRow("max pulls position down") << 8 << "Max" << 5 << Values{5};
        QTest::newRow("max above position") << 8 << "Max" << 500 << Values{};
        QTest::newRow("min pushes position up") << 2 << "Min" << 4 << Values{4};
    }
    void trackBarProgramChange() {
        QFETCH(int, position);
        QFETCH(QString, setting);
        QFETCH(int, value);
        QFETCH(Values, fired);
        TrackBar bar;
        bar.SetPosition(position);
        ChangeLog log(bar);
        if (setting == "Position")
            bar.SetPosition(value);
        else if (setting == "Max")
            bar.SetMax(value);
        else
            bar.SetMin(value);
        QCOMPARE(log.values, fired);
        QVERIFY(log.allBy(false));
    }

    void trackBarKeys_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("key");
        QTest::addColumn<Values>("fired");
        // One notification for the key press (with the new value) and one for its release.
        QTest::newRow("right arrow") << 4 << int(Qt::Key_Right) << Values{5, 5};
        QTest::newRow("left arrow") << 4 << int(Qt::Key_Left) << Values{3, 3};
        // Down and Page Down go toward the end, Up and Page Up toward the start.
        QTest::newRow("down arrow") << 4 << int(Qt::Key_Down) << Values{5, 5};
        QTest::newRow("up arrow") << 4 << int(Qt::Key_Up) << Values{3, 3};
        QTest::newRow("page down") << 4 << int(Qt::Key_PageDown) << Values{6, 6};
        QTest::newRow("page up") << 4 << int(Qt::Key_PageUp) << Values{2, 2};
        QTest::newRow("home") << 4 << int(Qt::Key_Home) << Values{0, 0};
        QTest::newRow("end") << 4 << int(Qt::Key_End) << Values{10, 10};
        QTest::newRow("right arrow at the end") << 10 << int(Qt::Key_Right) << Values{10, 10};
        QTest::newRow("left arrow at the start") << 0 << int(Qt::Key_Left) << Values{0, 0};
        QTest::newRow("not a scroll key") << 4 << int(Qt::Key_A) << Values{};
    }
    void trackBarKeys() {
        QFETCH(int, position);
        QFETCH(int, key);
        QFETCH(Values, fired);
        TrackBar bar;
        bar.SetPosition(position);
        ChangeLog log(bar);
        QTest::keyClick(&bar, Qt::Key(key));
        QCOMPARE(log.values, fired);
        QVERIFY(log.allBy(true));
    }

    // Each movement of a dragged thumb notifies (a mouse move that leaves the thumb where it is
    // does not), the release once more without a new value.
    void trackBarDrag() {
        ProbedTrackBar bar;
        bar.resize(150, 45);
        bar.show();
        ChangeLog log(bar);
        const QPoint thumb = bar.thumbCentre();
        QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
        QVERIFY(log.values.empty());
        QTest::mouseMove(&bar, thumb + QPoint(40, 0));
        QTest::mouseMove(&bar, thumb + QPoint(80, 0));
        QTest::mouseMove(&bar, thumb + QPoint(80, 2)); // moved, but no new value
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb + QPoint(80, 2));
        QCOMPARE(log.values.size(), size_t(3));
        QVERIFY(log.values[0] > 0);
        QVERIFY(log.values[1] > log.values[0]);
        QCOMPARE(log.values[2], log.values[1]);
        QCOMPARE(bar.Position(), log.values[1]);
        QVERIFY(log.allBy(true));
    }

    // A click beside the thumb moves it by a page; the release ends that scroll.
    void trackBarClickBesideThumb() {
        ProbedTrackBar bar;
        bar.resize(150, 45);
        bar.show();
        bar.SetPosition(5);
        ChangeLog log(bar);
        const QPoint right = bar.thumbCentre() + QPoint(50, 0);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, right);
        QCOMPARE(log.values, (Values{7, 7}));
    }

    void trackBarTicks_data() {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<bool>("ticks");
        QTest::newRow("small film") << 257 << 25 << true;
        QTest::newRow("range of exactly 10000") << 10000 << 1000 << true;
        QTest::newRow("range over 10000") << 10001 << 1000 << false;
        QTest::newRow("frequency 0") << 9 << 0 << false;
    }
    void trackBarTicks() {
        QFETCH(int, max);
        QFETCH(int, frequency);
        QFETCH(bool, ticks);
        TrackBar bar;
        bar.SetFrequency(frequency);
        bar.SetMax(max);
        QCOMPARE(bar.tickPosition() == QSlider::TicksBelow, ticks);
        if (ticks)
            QCOMPARE(bar.tickInterval(), frequency);
        // Shrinking the range brings the ticks back.
        bar.SetMax(100);
        QCOMPARE(bar.tickPosition() == QSlider::TicksBelow, frequency > 0);
    }

    // Every press reports its button and panel pixel, a double click's second press included.
    void videoPanelPresses() {
        VideoPanel panel;
        panel.resize(200, 100);
        struct Press {
            Qt::MouseButton button;
            QPoint at;
        };
        std::vector<Press> presses;
        QObject::connect(&panel, &VideoPanel::mouseDown,
                         [&](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                             presses.push_back({button, QPoint(x, y)});
                         });
        QTest::mouseClick(&panel, Qt::RightButton, {}, QPoint(13, 17));
        QTest::mouseClick(&panel, Qt::MiddleButton, {}, QPoint(1, 0));
        QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(120, 80));
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(120, 80));
        QTest::mouseDClick(&panel, Qt::LeftButton, {}, QPoint(120, 80));
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(120, 80));
        QCOMPARE(presses.size(), size_t(4));
        QCOMPARE(presses[0].button, Qt::RightButton);
        QCOMPARE(presses[0].at, QPoint(13, 17));
        QCOMPARE(presses[1].button, Qt::MiddleButton);
        QCOMPARE(presses[1].at, QPoint(1, 0));
        QCOMPARE(presses[2].at, QPoint(120, 80));
        QCOMPARE(presses[3].button, Qt::LeftButton);
        QCOMPARE(presses[3].at, QPoint(120, 80));
    }

    // The picture sits at the panel's origin at its own size; the rest is background.
    void videoPanelPicture() {
        VideoPanel panel;
        panel.resize(120, 90);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        picture.setPixel(0, 0, qRgb(255, 0, 0));
        panel.ShowPicture(picture);
        const QImage shown = panel.grab().toImage();
        QCOMPARE(QColor(shown.pixel(0, 0)), QColor(255, 0, 0));
        QCOMPARE(QColor(shown.pixel(39, 29)), QColor(10, 200, 30));
        QCOMPARE(QColor(shown.pixel(40, 29)), panel.palette().window().color());
        QCOMPARE(QColor(shown.pixel(39, 30)), panel.palette().window().color());
        panel.ShowPicture(QImage());
        QCOMPARE(QColor(panel.grab().toImage().pixel(0, 0)), panel.palette().window().color());
    }
};

QTEST_MAIN(PlaybackWidgetsTest)
#include "test_playback_widgets.moc"
