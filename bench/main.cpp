// tavo-bench [--wall] [--quick] [--fits] [--film=<name part>] [folder]: times the fits over
// 2 000 points and the diagram's update after one point added to 2 000 (alone with --fits), then
// the film source on generated films, and prints each figure as a median and as a ratio to the
// film's raw decode time per picture. Films are written into `folder` (kept and reused) or into a
// temporary folder. The lines marked "(wall)" are what the user waits for through the film device;
// they are always wall-clock time and compared with the raw decode in wall-clock time. "GUI block"
// lines tell the longest time the window's event loop was blocked by one action.
//
// --quick: one small film of every kind and a few steps each, so that a broken bench shows in
// the tests' run; the figures are not comparable with a full run.
#include "BenchSupport.h"
#include "DeviceTimes.h"
#include "DiagramBench.h"
#include "FitBench.h"
#include "GuiBlockBench.h"
#include "OverlayBench.h"
#include "ThrowTrackBench.h"
#include "TrackBench.h"
#include "WindowTrackBench.h"
#include "film/FilmSource.h"
#include "film/PictureReader.h"
#include "filmgen/DemoScene.h"
#include "filmgen/TestFilms.h"
#include "filmgen/ThrowFilms.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tavo;
using namespace tavo::bench;
using namespace tavo::filmgen;

namespace {

struct BenchFilm {
    QString name;
    FilmKind kind;
    QSize size;
    int frames;
    int gop;
    QString preset;
    bool window = false; // also timed through the window
};

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

// Runs `work` in a child process, so that its memory peak is its own.
bool inChild(const std::function<int()>& work) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        int code = 1;
        try {
            code = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Fehler: %s\n", e.what());
        }
        std::fflush(stdout);
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Decoding alone, no conversion: the mean time per picture over the whole film, in the chosen
// clock and in wall-clock time.
double rawDecodeMs(const QString& path, int* pictures, double* wallMs) {
    PictureReader film(QFileInfo(path).absoluteFilePath());
    film.demuxer().setTimeBudget(std::chrono::minutes(10));
    FramePtr frame = allocateFrame();
    const Stopwatch t;
    int n = 0;
    while (film.next(frame.get())) {
        ++n;
        av_frame_unref(frame.get());
    }
    *pictures = n;
    *wallMs = n ? t.wallMs() / n : 0;
    return n ? t.ms() / n : 0;
}

// What a player without an index does for a step back: seek to the key picture before the
// wanted time, decode up to that time and convert the one picture.
double plainSeekStepMs(PictureReader& film, FilmSource& source, int target) {
    const AVStream* stream = film.demuxer().stream();
    const double start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const int64_t ts =
        int64_t(start + target / source.framesPerSecond() / av_q2d(stream->time_base));
    FramePtr frame = allocateFrame();
    SwsContextPtr scaler;
    const Stopwatch t;
    film.seekToTimestamp(ts);
    while (film.next(frame.get())) {
        if (frame->best_effort_timestamp >= ts)
            break;
        av_frame_unref(frame.get());
    }
    const QSize size = source.displaySize();
    scaler.reset(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format),
                                size.width(), size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR,
                                nullptr, nullptr, nullptr));
    QImage image(size, QImage::Format_RGB32);
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int stride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, dst, stride);
    return t.ms();
}

int measure(const BenchFilm& film, const QString& path) {
    av_log_set_level(AV_LOG_FATAL);
    int pictures = 0;
    double rawWall = 0;
    const double raw = rawDecodeMs(path, &pictures, &rawWall);
    std::printf("\n%s: %d pictures, GOP %d, shown at most %dx%d\n", qPrintable(film.name), pictures,
                film.gop, kPanel.width(), kPanel.height());
    row("raw decode per picture (mean, no conversion)", raw);
    row("the same in wall-clock time", rawWall);

    const DeviceTimes device = measureDeviceTimes(path);
    row("open to first picture, device (median of 5, wall)", device.openWallMs, rawWall);
    row("  of that working on the calling thread (CPU)", device.openCallerCpuMs, rawWall,
        "target <= 500 ms");
    row("forward step 40 ms after the last (median, wall)", device.feltStepMs, rawWall,
        "target <= 0.3x");
    row("forward step 40 ms after the last (max of 50, wall)", device.feltStepMaxMs, rawWall);

    std::vector<double> opens;
    for (int i = 0; i < 5; ++i) {
        const Stopwatch t;
        std::unique_ptr<FilmSource> s = FilmSource::open(path, kPanel);
        s->frame(0);
        opens.push_back(t.ms());
    }
    row("open to first picture (median of 5)", median(opens), raw);

    std::unique_ptr<FilmSource> source = FilmSource::open(path, kPanel);
    const int count = source->frameCount();
    const int gop = std::max(1, std::min(film.gop, count));

    // Forward steps from a place inside a group.
    std::vector<double> forward;
    int at = std::min(count - 101, gop / 5);
    source->frame(at);
    for (int i = 0; i < 100; ++i) {
        const Stopwatch t;
        source->frame(++at);
        forward.push_back(t.ms());
    }
    row("forward step (median of 100)", median(forward), raw, "target <= 1.5x");
    // The program has one film open at a time: each part opens its own after the last closed.
    source.reset();
    measureForwardStepWithOverlays(path, std::min(count - 101, gop / 5), raw);

    // 50 steps forward, then 25 back.
    source.reset();
    source = FilmSource::open(path, kPanel);
    at = std::min(count - 51, gop + gop / 5);
    source->frame(at);
    for (int i = 0; i < 50; ++i)
        source->frame(++at);
    std::vector<double> backAfterForward;
    for (int i = 0; i < 25; ++i) {
        const Stopwatch t;
        source->frame(--at);
        backAfterForward.push_back(t.ms());
    }
    row("back step after 50 forward (median of 25)", median(backAfterForward), raw);
    row("back step after 50 forward (max of 25)", maximum(backAfterForward), raw,
        "target <= 2x each");

    // A seek into the middle of a group, then 25 back.
    source.reset();
    source = FilmSource::open(path, kPanel);
    const int middle = std::min(count - 1, (count / gop > 2 ? 2 * gop : 0) + gop / 2);
    const Stopwatch seekTimer;
    source->frame(middle);
    const double seekMs = seekTimer.ms();
    std::vector<double> backAfterSeek;
    for (int i = 1; i <= 25; ++i) {
        const Stopwatch t;
        source->frame(middle - i);
        backAfterSeek.push_back(t.ms());
    }
    row("the seek into the middle of a group", seekMs, raw);
    row("back step after that seek (median of 25)", median(backAfterSeek), raw);
    row("back step after that seek (mean of 25)", mean(backAfterSeek), raw,
        "target <= 1/10 of plain seek step");

    // The plain way for comparison: every step back seeks and decodes again.
    std::vector<double> plain;
    {
        PictureReader film(QFileInfo(path).absoluteFilePath());
        film.demuxer().setTimeBudget(std::chrono::minutes(10));
        for (int i = 1; i <= 25; ++i)
            plain.push_back(plainSeekStepMs(film, *source, middle - i));
    }
    row("plain seek-and-decode back step (median of 25)", median(plain), raw);

    // Random seeks.
    source.reset();
    source = FilmSource::open(path, kPanel);
    QRandomGenerator rng(4711);
    std::vector<double> seeks;
    for (int i = 0; i < 30; ++i) {
        const int target = int(rng.bounded(count));
        const Stopwatch t;
        source->frame(target);
        seeks.push_back(t.ms());
    }
    row("random seek (median of 30)", median(seeks), raw);
    row("random seek (max of 30)", maximum(seeks), raw, "target <= one group's decode");
    std::printf("  %-46s %9.2f ms  (%d pictures x raw)\n", "one group's decode", gop * raw, gop);
    std::printf("  %-46s %9ld MiB\n", "peak memory (maxrss of this film's run)", peakKiB() / 1024);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The window's tracking is timed offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    av_log_set_level(AV_LOG_ERROR);
    QStringList args = app.arguments().mid(1);
    setWallClock(args.removeAll(QStringLiteral("--wall")) > 0);
    const bool quick = args.removeAll(QStringLiteral("--quick")) > 0;
    QString only; // --film=<part of a film's name>: measure only those films
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--film=")))
            only = a.mid(7);
    const bool fitsOnly = args.removeAll(QStringLiteral("--fits")) > 0;
    args.erase(std::remove_if(args.begin(), args.end(),
                              [](const QString& a) { return a.startsWith(QLatin1String("--")); }),
               args.end());
    QTemporaryDir temp;
    const QString folder = args.isEmpty() ? temp.path() : args.first();
    // The window's autosave writes its recovery file into a folder of the bench's own.
    qputenv("XDG_STATE_HOME", QDir(temp.path()).filePath(QStringLiteral("state")).toLocal8Bit());
    std::printf("Times are %s.\n",
                wallClock() ? "wall-clock time" : "CPU time of the process (all threads)");
    QDir().mkpath(folder);
    // Every measurement runs in a child of its own: a child forked after the parent has started a
    // thread pool of Qt's (drawing a large picture does) inherits the pool but none of its
    // threads, and its next drawing waits for them for ever.
    if (!inChild([] { return measureFits(), measureDiagramUpdate(), 0; }))
        return 1;
    if (fitsOnly)
        return 0;

    std::vector<BenchFilm> films;
    if (quick) {
        for (const FilmKindInfo& info : filmKinds()) {
            if (!filmKindAvailable(info.kind))
                continue;
            const FilmOptions options = filmKindOptions(info.kind);
            const bool window = info.kind == FilmKind::Mpeg1ProgramStream ||
                                info.kind == FilmKind::H264LongGop ||
                                info.kind == FilmKind::HevcOpenGop;
            films.push_back({QStringLiteral("quick %1").arg(info.name), info.kind,
                             QSize(options.width, options.height), 120, options.gopSize,
                             options.preset, window});
        }
    } else {
        films = {
            {QStringLiteral("MPEG-1 640x480, 10 s"),
             FilmKind::Mpeg1ProgramStream,
             QSize(640, 480),
             250,
             15,
             {},
             true},
            {QStringLiteral("MPEG-1 640x480, 5 min"),
             FilmKind::SchoolCameraMpeg1,
             QSize(640, 480),
             7500,
             15,
             {}},
            {QStringLiteral("H.264 1920x1080, GOP 250, 60 s"), FilmKind::H264LongGop,
             QSize(1920, 1080), 1500, 250, QStringLiteral("ultrafast"), true},
        };
        if (filmKindAvailable(FilmKind::HevcOpenGop))
            films.push_back({QStringLiteral("HEVC 1920x1080, open GOP 24, 10 s"),
                             FilmKind::HevcOpenGop, QSize(1920, 1080), 250, 24,
                             QStringLiteral("ultrafast"), true});
    }

    for (const BenchFilm& film : films) {
        if (!film.name.contains(only))
            continue;
        const FilmKindInfo& info = filmKindInfo(film.kind);
        const QString path = QDir(folder).filePath(QStringLiteral("bench-%1-%2x%3-%4.%5")
                                                       .arg(info.name)
                                                       .arg(film.size.width())
                                                       .arg(film.size.height())
                                                       .arg(film.frames)
                                                       .arg(info.extension));
        if (!QFileInfo::exists(path)) {
            std::printf("Schreibe %s ...\n", qPrintable(path));
            const bool written = inChild([&] {
                FilmOptions options = filmKindOptions(film.kind, film.size);
                options.gopSize = film.gop;
                options.preset = film.preset;
                FilmWriter writer(path, options);
                for (int i = 0; i < film.frames; ++i)
                    writer.write(testPicture(film.size, i));
                writer.finish();
                return 0;
            });
            if (!written) {
                QFile::remove(path);
                return 1;
            }
        }
        if (!inChild([&] { return measure(film, path); }))
            return 1;
        if (film.window && !inChild([&] { return benchGuiBlocks(path, quick); }))
            return 1;
    }
    if (quick)
        return 0;

    // Automatic tracking of the ball through the throws filmed 1920 pixels wide.
    bool followed = true;
    for (const ThrowFilmInfo& info : throwFilmKinds()) {
        if (!QStringLiteral("Tracking %1 1920").arg(info.name).contains(only))
            continue;
        const QString path =
            QDir(folder).filePath(QStringLiteral("bench-%1-1920.mp4").arg(info.name));
        if (!QFileInfo::exists(path) &&
            !inChild([&] { return makeThrowFilm(info.kind, 1920, path), 0; }))
            return 1;
        followed = inChild([&] {
                       int pictures = 0;
                       double rawWall = 0;
                       const double raw = rawDecodeMs(path, &pictures, &rawWall);
                       const ThrowFilmTruth truth = ThrowScene(info.kind, 1920).truth();
                       const int alone = benchThrowTracking(info.name, path, truth, raw);
                       return benchWindowTracking(path, truth, raw) + alone;
                   }) &&
                   followed;
    }

    // Automatic tracking of the ball through the demo film.
    const QString demo = QDir(folder).filePath(QStringLiteral("bench-demo.mpeg"));
    if (!QString::fromLatin1("Tracking demo").contains(only))
        return followed ? 0 : 1;
    if (!QFileInfo::exists(demo) && !inChild([&] { return makeDemoFilm(demo), 0; }))
        return 1;
    return inChild([&] {
               int pictures = 0;
               double rawWall = 0;
               return benchTracking(demo, rawDecodeMs(demo, &pictures, &rawWall));
           }) && followed
               ? 0
               : 1;
}
