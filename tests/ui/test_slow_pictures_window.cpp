// The window with pictures that take long to decode: every move goes on in the background, and
// a press, "Set t=0" or a step that comes meanwhile waits for the picture the film moves to, so
// each recorded row has the picture that was on screen. A drag of the slider shows previews,
// marked as such; a press during a preview waits for the exact picture.

#include "support/TavoWindow.h"

#include "ui/controls/VideoPanel.h"
#include "ui/diagram/DiagramWindow.h"

#include <QStyleOptionSlider>

using namespace tavo;
using namespace tavo::testing;

namespace {

constexpr int kFrames = 60;
constexpr std::chrono::milliseconds kSlowDecode{60};

// The middle of the slider's thumb when it stands on `value`.
QPoint thumbAt(const TrackBar& bar, int value) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.tickPosition = bar.tickPosition();
    option.tickInterval = bar.tickInterval();
    option.sliderPosition = value;
    option.sliderValue = value;
    option.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderGroove;
    return bar.style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &bar)
        .center();
}

// A recording set up on page 3, with decoding slowed down. Each recorded point notes the
// frame its picture on screen carried at the moment it was recorded.
struct SlowRecording {
    TavoWindow f{kFrames};
    struct Row {
        int frame;
        int onScreen;
    };
    std::vector<Row> rows;

    SlowRecording() {
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        QObject::connect(&f.session(), &MeasurementSession::pointAppended, [this](int index) {
            rows.push_back({f.session().points()[size_t(index)].frame, f.shownFrame()});
        });
        f->VideoMediaPlayer->SetPatience(TMediaPlayer::DefaultPatience);
        f->VideoMediaPlayer->SetDecodeDelay(kSlowDecode);
    }
    void press() const { f.clickAt({300, 200}); }
    bool settle() const {
        return QTest::qWaitFor([this] { return !f->VideoMediaPlayer->Pending(); }, 20000);
    }
    // Where the film stands once everything asked for is shown.
    int settled() const { return settle() ? f->VideoMediaPlayer->Position() : -1; }
};

} // namespace

class SlowPicturesWindowTest : public QObject {
    Q_OBJECT

private slots:
    // After every kind of move, a press that follows at once records the picture moved to, and
    // that picture was on screen when the row was recorded.
    void eachRowHasThePictureOnScreen() {
        SlowRecording r;
        TavoWindow& f = r.f;
        f.seek(20);
        QVERIFY(f->VideoMediaPlayer->Pending());
        r.press();
        QCOMPARE(r.rows.size(), size_t(0)); // held until picture 20 is shown
        QCOMPARE(r.settled(), 21);
        QCOMPARE(r.rows.back().frame, 20);

        struct Move {
            const char* name;
            std::function<void()> make;
            int expected;
        };
        DiagramWindow* diagram = nullptr;
        const std::vector<Move> moves = {
            {"step", [&] { f->Plus1SpeedButton->click(); }, 22},
            {"back", [&] { f->Minus1SpeedButton->click(); }, 22},
            {"two steps",
             [&] {
                 f->Plus1SpeedButton->click();
                 f->Plus1SpeedButton->click();
             },
             25},
            {"slider jump", [&] { f->PosTrackBar->SetPosition(40); }, 40},
            {"undo", [&] { f.control<QAbstractButton>("LoeschenSpeedButton")->click(); }, 40},
            {"diagram click", [&] { emit diagram->pointClicked(22); }, 22},
        };
        f.control<QAbstractButton>("DiagrammSpeedButton")->click();
        diagram = f.form->findChild<DiagramWindow*>();
        QVERIFY(diagram);
        for (const Move& move : moves) {
            const size_t before = r.rows.size();
            move.make();
            r.press();
            QVERIFY2(r.settle(), move.name);
            QVERIFY2(r.rows.size() >= before, move.name);
            QCOMPARE(r.rows.back().frame, move.expected);
            for (const SlowRecording::Row& row : r.rows)
                QCOMPARE(row.onScreen, row.frame);
        }
    }

    // A double click records two rows, each on its own picture, though the second press comes
    // before the picture after the first is decoded.
    void doubleClickRecordsTwoPictures() {
        SlowRecording r;
        r.f.seek(30);
        QCOMPARE(r.settled(), 30);
        r.f.doubleClickAt({300, 200});
        QCOMPARE(r.settled(), 32);
        QCOMPARE(r.rows.size(), size_t(2));
        QCOMPARE(r.rows[0].frame, 30);
        QCOMPARE(r.rows[1].frame, 31);
        QCOMPARE(r.rows[1].onScreen, 31);
        QCOMPARE(r.f->Table->RowCount(), 3);
    }

    // "Set t=0" during a move takes the picture moved to; the label the timer writes names the
    // picture on screen.
    void setT0WaitsForThePicture() {
        TavoWindow f(kFrames);
        f->VideoMediaPlayer->SetPatience(TMediaPlayer::DefaultPatience);
        f->VideoMediaPlayer->SetDecodeDelay(std::chrono::milliseconds(150));
        f.seek(17);
        QVERIFY(f->VideoMediaPlayer->Pending());
        f->T0Button->click();
        QCOMPARE(f.state().T0Frame, -1);
        QVERIFY(QTest::qWaitFor([&] { return f.state().T0Frame != -1; }, 20000));
        QCOMPARE(f.state().T0Frame, 17);
        QCOMPARE(f.shownFrame(), 17);
        QTest::qWait(250);
        QCOMPARE(f->PosLabel->text(), QStringLiteral("17"));
    }

    // While the thumb is dragged (the slider of page 2, driven directly while page 3 shows),
    // previews stand in, marked "Vorschau", and the label keeps the last exact picture; on release
    // the exact picture comes, and a press made during the preview records that one.
    void dragShowsPreviewsThenTheExactPicture() {
        SlowRecording r;
        TavoWindow& f = r.f;
        TrackBar* bar = f->PosTrackBar;
        f->VideoMediaPlayer->SetDecodeDelay(std::chrono::milliseconds(0));
        bar->SetPosition(5);
        QCOMPARE(r.settled(), 5);
        f->VideoMediaPlayer->SetDecodeDelay(std::chrono::milliseconds(300));
        QTest::mousePress(bar, Qt::LeftButton, {}, thumbAt(*bar, 5));
        for (int value : {20, 35, 44}) {
            QTest::mouseMove(bar, thumbAt(*bar, value));
            QVERIFY(QTest::qWaitFor([&] { return f->VideoPanel->ShowsPreview(); }, 5000));
        }
        QVERIFY(f->VideoPanel->accessibleDescription().contains(QStringLiteral("Vorschau")));
        QCOMPARE(f->VideoMediaPlayer->Position(), 5);
        QCOMPARE(f->PosLabel->text(), QStringLiteral("5"));
        const int released = bar->Position();
        QTest::mouseRelease(bar, Qt::LeftButton, {}, thumbAt(*bar, released));
        r.press(); // during the preview: waits for the exact picture
        QVERIFY(r.settle());
        QVERIFY(!f->VideoPanel->ShowsPreview());
        QCOMPARE(r.rows.size(), size_t(1));
        QCOMPARE(r.rows[0].frame, released);
        QCOMPARE(r.rows[0].onScreen, released);
    }
};

QTEST_MAIN(SlowPicturesWindowTest)
#include "test_slow_pictures_window.moc"
