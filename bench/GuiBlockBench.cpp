#include "GuiBlockBench.h"

#include "BenchSupport.h"
#include "GuiWatchdog.h"
#include "data/MeasurementFile.h"
#include "filmgen/FrameCode.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/TrackBar.h"
#include "ui/document/AutoTracking.h"
#include "ui/document/MeasurementDocument.h"
#include "ui/form/TavoUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace tavo::bench {

namespace {

constexpr int kAutosavePoints = 5000;

// Boxes print their text; questions are answered yes; file dialogs choose the file set last.
class ScriptedDialogs : public DialogSeam {
public:
    QString next;
    void showError(QWidget*, const QString&, const QString& text) override {
        std::printf("  error box: %s\n", qPrintable(text));
    }
    void showMessage(QWidget*, const QString&, const QString& text) override {
        std::printf("  message box: %s\n", qPrintable(text));
    }
    DialogAnswer askYesNo(QWidget*, const QString&, const QString&, DialogAnswer) override {
        return DialogAnswer::Yes;
    }
    bool runFileDialog(QWidget*, FileDialogState& state) override {
        if (next.isEmpty())
            return false;
        state.fileName = next;
        return true;
    }
};

void printBlock(const char* action, double ms, const char* note = "") {
    std::printf("  GUI block, %s: %.1f ms%s%s\n", action, ms, *note ? "  " : "", note);
}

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
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderGroove;
    return bar.style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &bar)
        .center();
}

void postMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget,
                                new QMouseEvent(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                                                button, buttons, Qt::NoModifier));
}

struct Window {
    ScriptedDialogs dialogs;
    TTavoForm form{dialogs};
    TMediaPlayer* player = nullptr;
    TrackBar* slider = nullptr;
    QWidget* video = nullptr;

    Window() {
        form.show();
        player = form.findChild<TMediaPlayer*>(QStringLiteral("VideoMediaPlayer"));
        slider = form.findChild<TrackBar*>(QStringLiteral("PosTrackBar"));
        video = form.findChild<QWidget*>(QStringLiteral("VideoPanel"));
    }
    void press(QPoint p) { form.VideoPanelMouseDown(Qt::LeftButton, {}, p.x(), p.y()); }
    // A jump of the slider to `frame`, and the event loop run until its picture is shown.
    double jump(int frame) {
        if (slider->value() == frame) // a slider that stays does not move the film
            slider->SetPosition(frame > 0 ? frame - 1 : frame + 1);
        return guiBlockOf([&] { slider->SetPosition(frame); },
                          [&] { return player->Position() == frame; });
    }
    void recordingPage() {
        auto* pages = form.findChild<PageControl*>(QStringLiteral("StepPageControl"));
        pages->SetActivePage(form.findChild<TabSheet*>(QStringLiteral("AblaufTabSheet")));
        form.StepPageControlChange();
    }
};

// A drag of the thumb across `moves` positions, one move every 33 ms: the longest GUI block and
// how long after each move a picture was shown (the slowest and the median).
void benchScrub(Window& w, int moves) {
    const int last = w.player->Length() - 1;
    w.jump(last / 10);
    std::vector<qint64> shown;
    QElapsedTimer clock;
    clock.start();
    // A preview under the thumb counts as shown, as the exact picture does.
    const auto connection = QObject::connect(w.player, &TMediaPlayer::pictureShown, w.player,
                                             [&] { shown.push_back(clock.nsecsElapsed()); });
    const auto previews = QObject::connect(w.player, &TMediaPlayer::previewShown, w.player,
                                           [&] { shown.push_back(clock.nsecsElapsed()); });
    std::vector<qint64> posted;
    GuiWatchdog watchdog;
    watchdog.start();
    QPoint at = thumbAt(*w.slider, w.slider->value());
    postMouse(w.slider, QEvent::MouseButtonPress, at, Qt::LeftButton);
    runEvents(33);
    for (int i = 1; i <= moves; ++i) {
        const int value = last / 10 + int(int64_t(last) * 8 / 10 * i / moves);
        at = QPoint(thumbAt(*w.slider, value).x(), at.y());
        posted.push_back(clock.nsecsElapsed());
        postMouse(w.slider, QEvent::MouseMove, at, Qt::LeftButton);
        runEvents(33);
    }
    const qint64 released = clock.nsecsElapsed();
    postMouse(w.slider, QEvent::MouseButtonRelease, at, Qt::NoButton);
    runEvents(50);
    const double block = watchdog.longestMs();
    QElapsedTimer settle; // the exact picture after the release
    settle.start();
    while (settle.elapsed() < 5000 && w.slider->isSliderDown())
        runEvents(10);
    runEvents(300);
    QObject::disconnect(connection);
    QObject::disconnect(previews);
    std::vector<double> latencies;
    for (qint64 p : posted) {
        const auto next = std::lower_bound(shown.begin(), shown.end(), p);
        latencies.push_back(double((next != shown.end() ? *next : released) - p) / 1e6);
    }
    printBlock("scrub of 30 positions", block);
    std::printf("  scrub preview: %.0f ms  (slowest of %d moves; median %.0f ms)\n",
                maximum(latencies), moves, median(latencies));
}

// The magnifier shows the film's own pixels under the cursor: the first move after a seek.
void benchMagnifier(Window& w, int seeks) {
    QRandomGenerator rng(99);
    std::vector<double> blocks;
    for (int i = 0; i < seeks; ++i) {
        w.jump(int(rng.bounded(w.player->Length())));
        const QPoint at(w.video->width() / 2 + i * 7, w.video->height() / 2 - i * 5);
        bool moved = false;
        blocks.push_back(guiBlockOf(
            [&] {
                postMouse(w.video, QEvent::MouseMove, at, Qt::NoButton);
                QMetaObject::invokeMethod(
                    w.video, [&] { moved = true; }, Qt::QueuedConnection);
            },
            [&] { return moved; }));
    }
    printBlock("magnifier move after a seek", maximum(blocks), "(max)");
}

// One tracking run from the press recorded last: the block from the click to the first
// tracked picture, and the longest while it follows up to `pictures` more.
void benchTracking(Window& w, int pictures) {
    auto* tracking = w.form.findChild<AutoTracking*>();
    const size_t before = w.form.session().points().size();
    const auto tracked = [&] { return w.form.session().points().size() - before; };
    const auto answer = QObject::connect(tracking, &AutoTracking::asked, &w.form, [&] {
        QMetaObject::invokeMethod(
            &w.form,
            [&] {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(&w.form, &enter);
                QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(&w.form, &up);
            },
            Qt::QueuedConnection);
    });
    const double start = guiBlockOf([&] { w.form.TrackSpeedButtonClick(); },
                                    [&] { return tracked() > 0 || !tracking->running(); }, 0);
    GuiWatchdog watchdog;
    watchdog.start();
    QElapsedTimer clock;
    clock.start();
    while (tracking->running() && tracked() < size_t(pictures) && clock.elapsed() < 20000)
        runEvents(5);
    const double each = watchdog.longestMs();
    if (tracking->running())
        w.form.TrackSpeedButtonClick();
    runEvents(50);
    QObject::disconnect(answer);
    printBlock("tracking start", start);
    char note[64];
    std::snprintf(note, sizeof note, "(max over %d tracked pictures)", int(tracked()));
    printBlock("each tracked picture", each, note);
}

// Saves the measurement, grows it to 5 000 points in its file and opens that again; one more
// press, then the autosave of it; then an export of the table.
int benchFiles(Window& w, const QTemporaryDir& folder) {
    const QString saved = folder.filePath(QStringLiteral("bench.tavo"));
    w.dialogs.next = saved;
    w.form.SpeichernMessungButtonClick();
    MeasurementSnapshot measurement = readMeasurementFile(saved);
    if (measurement.points.empty()) {
        std::printf("  no point was recorded\n");
        return 1;
    }
    const std::vector<RecordedPoint> recorded = measurement.points;
    while (measurement.points.size() < size_t(kAutosavePoints))
        measurement.points.push_back(recorded[measurement.points.size() % recorded.size()]);
    writeMeasurementFile(measurement, saved);
    w.dialogs.next = saved;
    w.form.OeffnenMessungButtonClick();
    if (w.form.session().points().size() != size_t(kAutosavePoints)) {
        std::printf("  the measurement of %d points did not open\n", kAutosavePoints);
        return 1;
    }
    w.recordingPage();
    // The diagram is open, so it follows every change as the table and the trail do.
    w.form.DiagrammSpeedButtonClick();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    // The session and every view it has (table, trail, diagram if shown) take the measurement
    // back; the film stays open.
    clock.start();
    w.form.document().session().restore(measurement);
    const double restore = double(clock.nsecsElapsed()) / 1e6;
    std::printf("  restore 5000 points into the session and its views: %.1f ms\n", restore);
    // One press more: the row, the trail and the diagram take it; the film steps.
    clock.start();
    w.press(QPoint(w.video->width() / 3, w.video->height() / 3));
    const double append = double(clock.nsecsElapsed()) / 1e6;
    if (w.form.session().points().size() != size_t(kAutosavePoints) + 1) {
        std::printf("  the press after the restore recorded no point\n");
        return 1;
    }
    std::printf("  append one point to 5000 (table, trail, diagram, step): %.1f ms\n", append);
    const double autosave = guiBlockOf(
        [&] {
            clock.start();
            w.press(QPoint(w.video->width() / 3, w.video->height() / 3));
        },
        [&] { return clock.elapsed() > 1500; }, 100);
    printBlock("autosave with 5000 points", autosave, "(the press and the autosave after it)");

    w.dialogs.next = folder.filePath(QStringLiteral("bench.csv"));
    bool exported = false;
    const double block = guiBlockOf(
        [&] {
            w.form.SpeichernSpeedButtonClick();
            exported = true;
        },
        [&] { return exported; }, 100);
    w.dialogs.next.clear();
    printBlock("export", block);
    return 0;
}

} // namespace

int benchGuiBlocks(const QString& path, bool quick) {
    QTemporaryDir folder;
    int result = 0;
    {
        Window w;
        w.dialogs.next = path;
        bool opened = false;
        const double open = guiBlockOf(
            [&] {
                w.form.LadenSpeedButtonClick();
                opened = true;
            },
            [&] { return opened && w.player->IsOpen(); }, 100, 120000);
        w.dialogs.next.clear();
        if (!w.player->IsOpen()) {
            std::printf("  the film did not open\n");
            return 1;
        }
        std::printf("\nThe window (offscreen) on %s, %d pictures shown at %dx%d:\n",
                    qPrintable(QFileInfo(path).fileName()), w.player->Length(),
                    w.player->DisplaySize().width(), w.player->DisplaySize().height());
        printBlock("opening a film", open);

        QRandomGenerator rng(4711);
        std::vector<double> jumps;
        for (int i = 0; i < (quick ? 3 : 10); ++i)
            jumps.push_back(w.jump(int(rng.bounded(w.player->Length()))));
        printBlock("slider jump", maximum(jumps), "(max)");
        benchScrub(w, 30);

        // A calibration anywhere (the magnifier helps while a Set button waits for its press).
        const QSize shown = w.player->DisplaySize();
        w.form.XButtonClick();
        benchMagnifier(w, quick ? 2 : 5);
        w.press({shown.width() / 2, shown.height() * 2 / 3});
        w.form.YButtonClick();
        w.press({shown.width() / 8, shown.height() / 3});
        w.form.MinButtonClick();
        w.press({shown.width() / 8, shown.height() / 4});
        w.form.MaxButtonClick();
        w.press({shown.width() / 2, shown.height() * 3 / 4});
        w.form.findChild<QLineEdit*>(QStringLiteral("DistanzEdit"))
            ->setText(QStringLiteral("1000"));
        const int t0 = w.player->Length() / 3;
        w.player->SetPosition(t0);
        w.player->WaitShown();
        w.form.T0ButtonClick();
        w.recordingPage();
        w.player->SetPosition(t0);
        w.player->WaitShown();
        // The test picture's disc moves across it: a body to follow.
        const QSize film = w.player->FilmSize();
        const QRect code = filmgen::frameCodeArea(film);
        const int freeHeight = std::max(1, film.height() - code.height());
        const int radius = std::max(4, std::min(film.width(), freeHeight) / 6);
        const int travel = std::max(1, film.width() - 2 * radius);
        const QPointF disc(radius + (t0 * 5) % travel + 0.5, code.height() + freeHeight / 2 + 0.5);
        const QPointF scale = w.form.session().filmScale();
        w.press(QPoint(int(disc.x() / scale.x()), int(disc.y() / scale.y())));
        benchTracking(w, quick ? 5 : 30);
        result = benchFiles(w, folder);
        w.form.close();
    }
    return result;
}

} // namespace tavo::bench
