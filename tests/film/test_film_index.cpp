// How a film is indexed: from packets alone wherever the container and the video format allow
// it (no picture decoded), by decoding where they do not, and every picture numbered as a plain
// decode from the start gives it.

#include "core/Errors.h"
#include "film/FilmIndex.h"
#include "film/FilmMessages.h"
#include "film/FilmSource.h"
#include "film/OpenControl.h"
#include "film/PictureReader.h"
#include "filmgen/FrameCode.h"
#include "filmgen/TestFilms.h"
#include "support/RaisedMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;
using namespace tavo::filmgen;
using tavo::testing::raisedMessage;

Q_DECLARE_METATYPE(tavo::FilmIndex::Kind)

namespace {

struct Built {
    FilmIndex index;
    int decodedPictures; // how many pictures the decoder gave while the index was built
};

Built buildIndex(const QString& path, OpenControl* control = nullptr) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    PictureReader reader(absolute, control ? &control->cancelled : nullptr);
    FilmIndex index = FilmIndex::build(
        reader, [&] { return std::make_unique<PictureReader>(absolute); }, control);
    return {std::move(index), reader.decoder().context()->frame_number};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Offsets of the MPEG video picture start codes (00 00 01 00) in a file.
QList<qsizetype> pictureStarts(const QByteArray& film) {
    QList<qsizetype> found;
    const QByteArray code("\x00\x00\x01\x00", 4);
    for (qsizetype at = film.indexOf(code); at >= 0; at = film.indexOf(code, at + 4))
        found << at;
    return found;
}

} // namespace

class FilmIndexTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QMap<FilmKind, QString> films_;

    QString film(FilmKind kind) {
        if (!films_.contains(kind)) {
            const FilmKindInfo& info = filmKindInfo(kind);
            const QString path = dir_.filePath(info.name + QLatin1Char('.') + info.extension);
            makeTestFilm(kind, path, std::min(defaultFrameCount(kind), 100));
            films_.insert(kind, path);
        }
        return films_.value(kind);
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void kindOfIndex_data() {
        QTest::addColumn<FilmKind>("film");
        QTest::addColumn<FilmIndex::Kind>("kind");
        using K = FilmIndex::Kind;
        const QMap<FilmKind, K> expected = {
            {FilmKind::SmallMpeg1, K::Packets},         {FilmKind::Mpeg1ProgramStream, K::Packets},
            {FilmKind::Mpeg1Avi, K::Packets},           {FilmKind::SchoolCameraMpeg1, K::Packets},
            {FilmKind::H264LongGop, K::Timestamps},     {FilmKind::HevcOpenGop, K::Timestamps},
            {FilmKind::VariableRateMp4, K::Timestamps}, {FilmKind::OffsetStartMp4, K::Timestamps},
            {FilmKind::PortraitMp4, K::Timestamps},     {FilmKind::Mpeg4Avi, K::Fingerprints},
            {FilmKind::DvAvi, K::Fingerprints},         {FilmKind::MsMpeg4v2Avi, K::Fingerprints},
            {FilmKind::MsMpeg4v3Avi, K::Fingerprints},  {FilmKind::Wmv1Asf, K::Fingerprints},
            {FilmKind::Wmv2Asf, K::Fingerprints},       {FilmKind::ProResMov, K::Timestamps},
            {FilmKind::CinepakAvi, K::Fingerprints},    {FilmKind::H263ThreeGp, K::Timestamps},
        };
        for (const FilmKindInfo& info : filmKinds())
            QTest::newRow(qPrintable(info.name)) << info.kind << expected.value(info.kind);
    }
    // MPEG video in program streams and AVI is indexed from its packets like MP4 films: opening
    // decodes no picture. Only a film whose packets and times both leave the order open is
    // decoded. Either way the index counts the pictures a plain decode gives.
    void kindOfIndex() {
        QFETCH(FilmKind, film);
        QFETCH(FilmIndex::Kind, kind);
        if (!filmKindAvailable(film))
            QSKIP("Der Kodierer fehlt in dieser FFmpeg-Version.");
        const Built built = buildIndex(this->film(film));
        QCOMPARE(built.index.kind(), kind);
        QCOMPARE(built.decodedPictures > 0, kind == FilmIndex::Kind::Fingerprints);
        PictureReader plain(QFileInfo(this->film(film)).absoluteFilePath());
        QCOMPARE(built.index.pictureCount(), FilmIndex::byDecoding(plain, nullptr).pictureCount());
        QVERIFY(!built.index.seekPoints().empty());
    }

    // Where the packets do not tell every picture's place, the film is decoded to be indexed,
    // and every access order still gives the pictures in their order. Here the second picture
    // in decode order (a B picture) takes the temporal reference of the first.
    void packetsThatDoNotTellAreDecoded() {
        const QString path = dir_.filePath(QStringLiteral("same-place.mpeg"));
        QByteArray bytes = readAll(film(FilmKind::Mpeg1ProgramStream));
        const QList<qsizetype> starts = pictureStarts(bytes);
        QVERIFY(starts.size() > 3);
        bytes[starts[1] + 4] = bytes[starts[0] + 4];
        bytes[starts[1] + 5] = char((bytes[starts[1] + 5] & 0x3F) | (bytes[starts[0] + 5] & 0xC0));
        QVERIFY(writeAll(path, bytes));
        const Built built = buildIndex(path);
        QCOMPARE(built.index.kind(), FilmIndex::Kind::Fingerprints);
        std::unique_ptr<FilmSource> forward = FilmSource::open(path);
        std::unique_ptr<FilmSource> backward = FilmSource::open(path);
        const int count = forward->frameCount();
        QVERIFY(count >= 30);
        QVector<QImage> reference;
        for (int i = 0; i < count; ++i) {
            reference << forward->frame(i);
            QCOMPARE(readFrameCode(reference.last()), i);
        }
        for (int i = count - 1; i >= 0; --i)
            QVERIFY2(backward->frame(i) == reference[i], qPrintable(QString::number(i)));
    }

    // Opening reports how much of the film it has read, and a cancelled open stops with its
    // own message.
    void progressAndCancel() {
        OpenControl control;
        buildIndex(film(FilmKind::SchoolCameraMpeg1), &control);
        QCOMPARE(control.permille.load(), 1000);
        OpenControl cancelled;
        cancelled.cancelled = true;
        QCOMPARE(raisedMessage<EMCIDeviceError>(
                     [&] { FilmSource::open(film(FilmKind::SmallMpeg1), {}, &cancelled); }),
                 filmmessages::openCancelled());
    }
};

QTEST_GUILESS_MAIN(FilmIndexTest)
#include "test_film_index.moc"
