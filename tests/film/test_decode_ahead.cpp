// Decoding ahead on its worker thread, with the worker's steps put in order through its hook:
// whoever takes the decoder for a picture of its own ends the worker's task, whoever borrows it
// lets the task go on.

#include "film/DecodeAhead.h"
#include "film/FilmIndex.h"
#include "film/PictureCache.h"
#include "film/PictureConverter.h"
#include "film/PictureFinder.h"
#include "film/PictureReader.h"
#include "filmgen/TestFilms.h"

#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>

using namespace tavo;

namespace {

// Waits for a worker's step; the bound only keeps a broken worker from hanging the test.
constexpr int kStepBoundMs = 60000;

} // namespace

class DecodeAheadTest : public QObject {
    Q_OBJECT

private slots:
    void decoderTakenOrBorrowed_data() {
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("keptAfterwards"); // of the three pictures asked for
        QTest::newRow("taken for another picture") << true << 0;
        QTest::newRow("borrowed for a moment") << false << 3;
    }
    // The worker is about to take the decoder for the first picture of its task when someone
    // takes or borrows it: a step to another picture (which asks for a task of its own right
    // after) or a close look at the picture shown.
    void decoderTakenOrBorrowed() {
        QFETCH(bool, taken);
        QFETCH(int, keptAfterwards);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path =
            QFileInfo(dir.filePath(QStringLiteral("film.mpeg"))).absoluteFilePath();
        filmgen::makeTestFilm(filmgen::FilmKind::SmallMpeg1, path);
        auto reader = std::make_unique<PictureReader>(path);
        auto reopen = [&] { return std::make_unique<PictureReader>(path); };
        const FilmIndex index = FilmIndex::build(*reader, reopen, nullptr);
        const QSize size = reader->demuxer().codedSize();
        PictureCache kept(qint64(64) << 20);
        PictureFinder finder(index, std::move(reader), reopen,
                             std::make_unique<PictureConverter>(size, 0), kept);
        std::mutex decoderLock;

        QSemaphore reached, proceed, idle;
        std::atomic<bool> paused{false};
        DecodeAhead ahead(finder, decoderLock, kept, index.pictureCount());
        ahead.setWorkerHook([&](int picture) {
            if (picture < 0) {
                idle.release();
            } else if (!paused.exchange(true)) {
                reached.release();
                proceed.tryAcquire(1, kStepBoundMs); // bounded, so that a failed test still ends
            }
        });

        ahead.schedule(0, 1, 3, 0);
        QVERIFY(reached.tryAcquire(1, kStepBoundMs));
        {
            const std::unique_lock<std::mutex> decoder =
                taken ? ahead.takeDecoder() : ahead.borrowDecoder();
            QVERIFY(decoder.owns_lock());
        }
        proceed.release();
        QVERIFY(idle.tryAcquire(1, kStepBoundMs));
        int keptPictures = 0;
        for (int picture = 1; picture <= 3; ++picture)
            keptPictures += kept.contains(picture) ? 1 : 0;
        QCOMPARE(keptPictures, keptAfterwards);
    }
};

QTEST_GUILESS_MAIN(DecodeAheadTest)
#include "test_decode_ahead.moc"
