/*
 * Drives the real form through calibration, time zero, a press on the ball and the tracking
 * button, then runs an event loop until the tracking reports its end. Handlers on the form's
 * signals share one stopwatch, which cuts the run into a slice per recorded point. The process
 * works in a temporary folder meanwhile and goes back to its previous one afterwards.
 */
#include "WindowTrackBench.h"

#include "BenchSupport.h"
#include "filmgen/ThrowFilms.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/document/AutoTracking.h"
#include "ui/document/MeasurementDocument.h"
#include "ui/form/TavoUnit.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

namespace tavo::bench {

namespace {

// Boxes print their text; questions are answered yes, file dialogs cancelled.
class PrintedDialogs : public DialogSeam {
public:
    // Nobody is there to close a box, so every answer here returns at once and the run cannot hang
    // on a dialog.
    void showError(QWidget*, const QString&, const QString& text) override {
        std::printf("  error box: %s\n", qPrintable(text));
    }
    void showMessage(QWidget*, const QString&, const QString& text) override {
        std::printf("  message box: %s\n", qPrintable(text));
    }
    DialogAnswer askYesNo(QWidget*, const QString&, const QString&, DialogAnswer) override {
        return DialogAnswer::Yes;
    }
    bool runFileDialog(QWidget*, FileDialogState&) override { return false; }
};

} // namespace

int benchWindowTracking(const QString& path, const filmgen::ThrowFilmTruth& truth, double raw) {
    // The program opens "demo.mpeg" of its current folder.
    QTemporaryDir folder;
    const QString film = folder.filePath(QStringLiteral("demo.mpeg"));
    // The link's target must be absolute, since a relative one would be looked up from the
    // temporary folder.
    if (!QFile::link(QFileInfo(path).absoluteFilePath(), film))
        return 1;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    PrintedDialogs dialogs;
    int result = 1;
    {
        TTavoForm form(dialogs);
        form.show();
        form.Start();
        auto* player = form.findChild<TMediaPlayer*>(QStringLiteral("VideoMediaPlayer"));
        const auto press = [&](QPoint p) {
            form.VideoPanelMouseDown(Qt::LeftButton, {}, p.x(), p.y());
        };
        // A calibration anywhere; the times are what counts.
        form.XButtonClick();
        press({400, 300});
        form.YButtonClick();
        press({100, 200});
        form.MinButtonClick();
        press({100, 100});
        form.MaxButtonClick();
        press({400, 400});
        form.findChild<QLineEdit*>(QStringLiteral("DistanzEdit"))->setText(QStringLiteral("1000"));
        player->SetPosition(truth.launchFrame);
        form.T0ButtonClick();
        auto* pages = form.findChild<PageControl*>(QStringLiteral("StepPageControl"));
        pages->SetActivePage(form.findChild<TabSheet*>(QStringLiteral("AblaufTabSheet")));
        form.StepPageControlChange();
        // Set again after the time zero and page steps, so that the press below meets the launch
        // picture wherever they left the player.
        player->SetPosition(truth.launchFrame);
        // The ball's panel pixel: film pixel n covers n .. n + 1 there.
        const QPointF scale = form.session().filmScale();
        const QPointF ball = truth.places[size_t(truth.launchFrame)] + QPointF(0.5, 0.5);
        // The scale is film pixels per panel pixel. With a scale of 3, film pixel 959 has its
        // centre at 959.5, and 959.5 / 3 = 319.83 gives panel pixel 319.
        press(QPoint(int(std::floor(ball.x() / scale.x())), int(std::floor(ball.y() / scale.y()))));
        if (form.session().points().size() != 1) {
            std::printf("  the press on the ball was not recorded\n");
            QDir::setCurrent(previous);
            return 1;
        }

        auto* tracking = &form.document().tracking();
        std::vector<double> slices;
        int asked = 0;
        // Held by pointer so that the handlers can restart the timing by putting a new stopwatch
        // in its place.
        auto slice = std::make_unique<Stopwatch>();
        QObject::connect(&form.session(), &MeasurementSession::pointAppended, &form, [&] {
            slices.push_back(slice->wallMs());
            slice = std::make_unique<Stopwatch>();
        });
        QObject::connect(tracking, &AutoTracking::asked, &form, [&] {
            ++asked;
            // The pupil's Enter; its time is not the window's.
            QMetaObject::invokeMethod(
                &form,
                [&] {
                    // Queued, so the keys arrive only after the code that emitted the question has
                    // returned to the event loop.
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QCoreApplication::sendEvent(&form, &enter);
                    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
                    QCoreApplication::sendEvent(&form, &up);
                    // Restarted once both keys are handled, which keeps the wait for the answer
                    // out of the next slice.
                    slice = std::make_unique<Stopwatch>();
                },
                Qt::QueuedConnection);
        });
        QEventLoop loop;
        track::StopReason reason = track::StopReason::None;
        QObject::connect(tracking, &AutoTracking::finished, &loop, [&](track::StopReason r) {
            reason = r;
            loop.quit();
        });
        const Stopwatch run;
        form.TrackSpeedButtonClick();
        // The start: the pictures before the click, the click's and the next one fetched.
        const double start = run.wallMs();
        slice = std::make_unique<Stopwatch>();
        // If the run ended within the button click, finished has already come and its quit had no
        // loop to stop; entering the loop then would wait for ever.
        if (tracking->running())
            loop.exec();
        const double total = run.wallMs();
        // The pressed point was not tracked, so it is taken off.
        const int recorded = int(form.session().points().size()) - 1;
        std::printf("\nTracking through the window (offscreen), %dx%d shown at %dx%d: %d of %d "
                    "pictures recorded, %d asked, %s\n",
                    truth.pictureSize.width(), truth.pictureSize.height(),
                    player->DisplaySize().width(), player->DisplaySize().height(), recorded,
                    player->Length() - 1 - truth.launchFrame, asked,
                    qPrintable(AutoTracking::shortMessage(reason, tracking->lookedAt())));
        row("raw decode per picture (mean, no conversion)", raw);
        row("window: the start's slice (wall)", start);
        row("window: one picture's slice (median, wall)", median(slices), raw);
        row("window: one picture's slice (max, wall)", maximum(slices), raw, "target <= 100 ms");
        // The start has its own row and is subtracted: 2100 ms in all, 100 ms of start and 40
        // pictures give 50 ms each. The lower bound of 1 avoids dividing by zero when nothing was
        // recorded.
        row("window: whole run per picture (wall)", (total - start) / std::max(1, recorded), raw);
        result = reason == track::StopReason::EndOfFilm ? 0 : 1;
        form.close();
    }
    // The form is destroyed by now, and the process leaves the temporary folder before that is
    // removed on return.
    QDir::setCurrent(previous);
    return result;
}

} // namespace tavo::bench
