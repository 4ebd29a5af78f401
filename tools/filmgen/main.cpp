// tavo-filmgen <kind> <out-path> [frames] [WIDTHxHEIGHT]: writes a film of the given kind.
// tavo-filmgen <throw kind> <out-path> [width]: writes a throw for automatic tracking.
// tavo-filmgen pendulum|spring|drag <out-path>: writes that experiment.
#include "DemoScene.h"
#include "MotionFilms.h"
#include "TestFilms.h"
#include "ThrowFilms.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

extern "C" {
#include <libavutil/log.h>
}

using namespace tavo::filmgen;

namespace {

// Returns 2 so that callers can pass it straight on as the exit code for a wrong call; a film that
// fails to be made gives 1 instead. The names come from the same lists that main() searches, so a
// kind added to one of them shows up here too; only "demo" is written by hand.
int usage() {
    QStringList names;
    for (const FilmKindInfo& info : filmKinds())
        names << info.name;
    names << QStringLiteral("demo");
    // The list holds pointers because the two functions return references, so neither vector is
    // copied.
    for (const auto* kinds : {&throwFilmKinds(), &hardThrowFilmKinds()})
        for (const ThrowFilmInfo& info : *kinds)
            names << info.name;
    for (const MotionFilmInfo& info : motionFilmKinds())
        names << info.name;
    std::fprintf(stderr,
                 "Aufruf: tavo-filmgen <Art> <Zieldatei> [Bilder] [BREITExHÖHE]\nArten: %s\n",
                 qPrintable(names.join(QStringLiteral(", "))));
    return 2;
}

// The demo film and its truth file beside it.
int writeDemo(const QString& path) {
    try {
        makeDemoFilm(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// A throw for automatic tracking, 640 pixels wide unless `width` is given.
int writeThrow(ThrowFilmKind kind, const QStringList& args) {
    bool ok = true;
    // args[0] is the program itself, so four entries mean that a width was given. Without one,
    // `ok` keeps its initial true.
    const int width = args.size() == 4 ? args[3].toInt(&ok) : 640;
    // The height is 9/16 of the width, so steps of 32 keep it whole and even: 160 gives 90, while
    // 176 would give 99.
    if (!ok || width < 160 || width % 32)
        return usage();
    try {
        makeThrowFilm(kind, width, args[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// A pendulum, a spring or a drop with drag.
int writeMotion(MotionFilmKind kind, const QString& path) {
    try {
        makeMotionFilm(kind, path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    av_log_set_level(AV_LOG_ERROR);
    const QStringList args = app.arguments();
    // Counts the program name: kind and path are required, and at most two more may follow.
    if (args.size() < 3 || args.size() > 5)
        return usage();
    if (args[1] == QLatin1String("demo"))
        return args.size() == 3 ? writeDemo(args[2]) : usage();
    // Kinds are tried in a fixed order and the first match returns, so a name used in two lists
    // would reach only the earlier one.
    for (const auto* kinds : {&throwFilmKinds(), &hardThrowFilmKinds()})
        for (const ThrowFilmInfo& info : *kinds)
            if (args[1] == info.name)
                return args.size() <= 4 ? writeThrow(info.kind, args) : usage();
    for (const MotionFilmInfo& info : motionFilmKinds())
        if (args[1] == info.name)
            return args.size() == 3 ? writeMotion(info.kind, args[2]) : usage();
    const std::optional<FilmKind> kind = filmKindByName(args[1]);
    if (!kind)
        return usage();
    // 0 frames and an empty size stand for "not given" and are passed on like that; an explicit 0
    // for the frames counts the same.
    int frames = 0;
    QSize size;
    bool ok = true;
    if (args.size() >= 4)
        frames = args[3].toInt(&ok);
    if (!ok || frames < 0)
        return usage();
    if (args.size() == 5) {
        const QStringList wh = args[4].split(QLatin1Char('x'));
        // Both start as false so that text without exactly two parts, such as "320" or "1x2x3",
        // fails the check below. isEmpty() also turns away zero or negative sides.
        bool okW = false, okH = false;
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
        if (!okW || !okH || size.isEmpty())
            return usage();
    }
    // Checked after the arguments, so a wrong call gives 2 even when the encoder is absent.
    if (!filmKindAvailable(*kind)) {
        std::fprintf(stderr, "Der Kodierer für %s fehlt in dieser FFmpeg-Version.\n",
                     qPrintable(args[1]));
        return 1;
    }
    try {
        makeTestFilm(*kind, args[2], frames, size);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
