#include "film/FilmSource.h"
#include "film/FilmView.h"
#include "filmgen/FrameCode.h"
#include "filmgen/TestFilms.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

using namespace tavo;
using namespace tavo::filmgen;

Q_DECLARE_METATYPE(tavo::filmgen::FilmKind)

namespace {

// What a view handed over: each picture's number and the number its picture carries.
struct Delivered {
    int frame;
    int code;
};

struct ViewRig {
    FilmView view;
    std::vector<Delivered> shown;
    std::vector<Delivered> previews;

    ViewRig(const QString& path, QSize limit = {}) {
        view.setSource(FilmSource::open(path, limit));
        QObject::connect(&view, &FilmView::shown, [this](int frame, const QImage& picture) {
            shown.push_back({frame, readFrameCode(picture)});
        });
        QObject::connect(&view, &FilmView::previewShown, [this](int frame, const QImage& picture) {
            previews.push_back({frame, readFrameCode(picture)});
        });
    }
    // Runs the event loop until nothing asked for is pending.
    bool settle() {
        return QTest::qWaitFor([this] { return !view.pending(); }, 20000);
    }
};

} // namespace

class FilmViewTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QMap<FilmKind, QString> films_;

    QString film(FilmKind kind) {
        if (!films_.contains(kind)) {
            const FilmKindInfo& info = filmKindInfo(kind);
            const QString path = dir_.filePath(info.name + QLatin1Char('.') + info.extension);
            makeTestFilm(kind, path, 120);
            films_.insert(kind, path);
        }
        return films_.value(kind);
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void exactThroughTheView_data() {
        QTest::addColumn<FilmKind>("kind");
        QTest::newRow("MPEG-1, open groups") << FilmKind::Mpeg1ProgramStream;
        QTest::newRow("MPEG-1 in AVI") << FilmKind::Mpeg1Avi;
        QTest::newRow("H.264, long group") << FilmKind::H264LongGop;
        if (filmKindAvailable(FilmKind::HevcOpenGop))
            QTest::newRow("HEVC, open groups") << FilmKind::HevcOpenGop;
        QTest::newRow("variable rate") << FilmKind::VariableRateMp4;
    }
    // Jumps, steps, back steps and requests one after another, each waited for: the number
    // handed over is the picture's own, and it is the one asked for.
    void exactThroughTheView() {
        QFETCH(FilmKind, kind);
        ViewRig rig(film(kind));
        const int count = rig.view.source()->frameCount();
        QVERIFY(count > 60);
        std::vector<int> wanted = {
            count - 1,     0, count / 2, count / 2 + 1, count / 2 + 2, count / 2 + 1, count / 2,
            count / 2 - 1, 7, count - 2};
        QRandomGenerator random(31);
        for (int i = 0; i < 12; ++i)
            wanted.push_back(random.bounded(count));
        for (int frame : wanted) {
            rig.view.request(frame);
            QVERIFY(rig.settle());
            QCOMPARE(rig.shown.back().frame, frame);
            QCOMPARE(rig.shown.back().code, frame);
        }
    }

    // A burst of requests faster than pictures decode: every picture handed over is the one its
    // number names, the last is the newest asked for, and outdated ones are skipped.
    void burstsEndOnTheNewest() {
        ViewRig rig(film(FilmKind::H264LongGop));
        rig.view.setDecodeDelay(std::chrono::milliseconds(20));
        const int count = rig.view.source()->frameCount();
        QRandomGenerator random(7);
        for (int burst = 0; burst < 4; ++burst) {
            rig.shown.clear();
            int last = 0;
            for (int i = 0; i < 15; ++i) {
                last = random.bounded(count);
                rig.view.request(last);
            }
            QVERIFY(rig.view.pending());
            QVERIFY(rig.settle());
            QVERIFY(!rig.shown.empty());
            QVERIFY2(rig.shown.size() < 15, "outdated requests were decoded to the end");
            for (const Delivered& d : rig.shown)
                QCOMPARE(d.code, d.frame);
            QCOMPARE(rig.shown.back().frame, last);
        }
    }

    // Steps asked for one after another without waiting, as a held key does: the newest wins,
    // and waitShown() hands it over on the asking thread.
    void waitShownHandsOverTheNewest() {
        ViewRig rig(film(FilmKind::Mpeg1ProgramStream));
        for (int frame = 10; frame < 20; ++frame)
            rig.view.request(frame);
        QVERIFY(rig.view.waitShown(std::chrono::milliseconds(-1)));
        QVERIFY(!rig.view.pending());
        QCOMPARE(rig.shown.back().frame, 19);
        QCOMPARE(rig.shown.back().code, 19);
        // Nothing else follows through the event loop.
        const size_t before = rig.shown.size();
        QTest::qWait(50);
        QCOMPARE(rig.shown.size(), before);

        // Backwards, one at a time, as the back step button does.
        for (int frame = 18; frame >= 5; --frame) {
            rig.view.request(frame);
            QVERIFY(rig.view.waitShown(std::chrono::milliseconds(-1)));
            QCOMPARE(rig.shown.back().code, frame);
        }
    }

    // A slow decode with little patience: waitShown() gives up without handing anything over,
    // and the picture arrives later through the event loop.
    void impatientWaitLeavesThePictureToTheLoop() {
        ViewRig rig(film(FilmKind::Mpeg1ProgramStream));
        rig.view.setDecodeDelay(std::chrono::milliseconds(150));
        rig.view.request(40);
        QVERIFY(!rig.view.waitShown(std::chrono::milliseconds(5)));
        QVERIFY(rig.shown.empty());
        QVERIFY(rig.settle());
        QCOMPARE(rig.shown.size(), size_t(1));
        QCOMPARE(rig.shown.back().code, 40);
    }

    // A preview is a picture of the film at or before the one asked for, no further back than
    // its key picture; an exact request makes a preview not yet handed over go away.
    void previewsNearTheAskedPicture() {
        ViewRig rig(film(FilmKind::H264LongGop));
        FilmSource& source = *rig.view.source();
        for (int frame : {90, 20, 119, 60}) {
            rig.previews.clear();
            rig.view.requestPreview(frame);
            QVERIFY(QTest::qWaitFor([&] { return !rig.previews.empty(); }, 20000));
            const Delivered p = rig.previews.back();
            QCOMPARE(p.code, p.frame);
            QVERIFY2(p.frame <= frame && p.frame >= source.keyPictureFor(frame),
                     qPrintable(QStringLiteral("preview %1 for %2").arg(p.frame).arg(frame)));
        }
        rig.previews.clear();
        rig.view.requestPreview(100);
        rig.view.request(101);
        QVERIFY(rig.settle());
        QTest::qWait(30);
        QVERIFY(rig.previews.empty());
        QCOMPARE(rig.shown.back().code, 101);
    }

    // A film shown scaled down: its own pixels come from the worker, for the picture asked.
    void filmPixelsFromTheWorker() {
        const QSize own = FilmSource::open(film(FilmKind::H264LongGop))->displaySize();
        ViewRig rig(film(FilmKind::H264LongGop), own / 2);
        FilmSource& source = *rig.view.source();
        QVERIFY(source.displaySize() != source.filmSize());
        rig.view.request(33);
        QVERIFY(rig.settle());
        const QRect whole(QPoint(0, 0), source.filmSize());
        QSignalSpy ready(&rig.view, &FilmView::filmPixelsReady);
        QVERIFY(rig.view.filmPixels(33, whole).isNull());
        QVERIFY(ready.wait(20000));
        const QImage pixels = rig.view.filmPixels(33, whole);
        QCOMPARE(pixels.size(), source.filmSize());
        QCOMPARE(readFrameCode(pixels), 33);
    }

    // Closing with a decode under way waits for it to give up, and hands nothing over later.
    void closingWhileDecoding() {
        ViewRig rig(film(FilmKind::H264LongGop));
        rig.view.setDecodeDelay(std::chrono::milliseconds(50));
        rig.view.request(100);
        rig.view.setSource(nullptr);
        QVERIFY(!rig.view.pending());
        QTest::qWait(100);
        QVERIFY(rig.shown.empty());
    }
};

QTEST_GUILESS_MAIN(FilmViewTest)
#include "test_film_view.moc"
