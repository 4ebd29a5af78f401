// Damaged and hostile files opened through the film device, as a user's "Film laden" does.
// Each must either be refused at open with one of the device's German texts, or open as a film
// that steps from its first to its last frame. None may crash or hang, read another file or
// open a network connection.

#include "core/Errors.h"
#include "film/FilmDevice.h"
#include "film/FilmMessages.h"
#include "filmgen/FrameCode.h"
#include "filmgen/TestFilms.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <sys/inotify.h>
#include <unistd.h>

using namespace tavo;

namespace {

// Refused: open fails. Shorter: fewer frames than the intact film, the intact ones in order.
// Intact: all frames of the intact film, each showing its own number. RefusedOrSteps: either
// refused, or a film of any length that steps. For a film with damaged pictures:
// RefusedOrDamaged, either refused or a film of at most the intact length whose every frame is
// shown or reported as not decodable (the device standing on it with no picture); a damaged
// picture may show what its decoder patched in from any earlier one. RefusedOrShorterDamaged:
// the same, and shorter.
enum class Outcome {
    Refused,
    Shorter,
    Intact,
    RefusedOrSteps,
    RefusedOrDamaged,
    RefusedOrShorterDamaged
};

const QSize kPanel(640, 480);

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Offsets of every MPEG-1 start code with the given code byte (0x00 picture, 0xB3 sequence).
QList<qsizetype> startCodes(const QByteArray& film, char code) {
    QList<qsizetype> found;
    const QByteArray pattern = QByteArray("\x00\x00\x01", 3) + code;
    for (qsizetype at = film.indexOf(pattern); at >= 0; at = film.indexOf(pattern, at + 4)) {
        found << at;
    }
    return found;
}

// Sets the 12-bit width and height of every MPEG-1 sequence header.
QByteArray withSequenceSize(QByteArray film, int width, int height) {
    for (const qsizetype at : startCodes(film, char(0xB3))) {
        film[at + 4] = char(width >> 4);
        film[at + 5] = char((width & 0xF) << 4 | (height >> 8));
        film[at + 6] = char(height & 0xFF);
    }
    return film;
}

// Sets a 32-bit little-endian field `offset` bytes into the data of the first chunk `fourcc`.
void patchRiff(QByteArray& film, const char* fourcc, int offset, quint32 value) {
    const qsizetype chunk = film.indexOf(fourcc);
    QVERIFY(chunk >= 0);
    qToLittleEndian(value, film.data() + chunk + 8 + offset);
}

// A RIFF WAVE file: one second of 8 kHz 8-bit mono silence.
QByteArray waveFile() {
    QByteArray wave("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0"
                    "data\x40\x1f\0\0",
                    44);
    wave += QByteArray(8000, char(0x80));
    qToLittleEndian(quint32(wave.size() - 8), wave.data() + 4);
    return wave;
}

// An MPEG program stream holding only MPEG-1 Layer II audio: the film container with no video.
bool writeAudioOnlyProgramStream(const QString& path) {
    const QByteArray name = path.toUtf8();
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mpeg", name.constData()) < 0) {
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = encoder && stream && frame && packet;
    if (ok) {
        encoder->sample_rate = 48000;
        encoder->sample_fmt = AV_SAMPLE_FMT_S16;
        encoder->bit_rate = 64000;
        encoder->time_base = {1, 48000};
        av_channel_layout_default(&encoder->ch_layout, 1);
        ok = avcodec_open2(encoder, codec, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, encoder) >= 0 &&
             avio_open(&out->pb, name.constData(), AVIO_FLAG_WRITE) >= 0 &&
             avformat_write_header(out, nullptr) >= 0;
    }
    if (ok) {
        frame->nb_samples = encoder->frame_size;
        frame->format = encoder->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    for (int i = 0; ok && i <= 40; ++i) {
        AVFrame* input = nullptr;
        if (i < 40) {
            auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
            for (int s = 0; s < frame->nb_samples; ++s) {
                samples[s] = int16_t((s % 64) * 256 - 8192); // a quiet saw tooth
            }
            frame->pts = int64_t(i) * frame->nb_samples;
            input = frame;
        }
        ok = avcodec_send_frame(encoder, input) >= 0;
        while (ok && avcodec_receive_packet(encoder, packet) >= 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            ok = av_interleaved_write_frame(out, packet) >= 0;
        }
    }
    ok = ok && av_write_trailer(out) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

// Watches a file for being opened or read, through inotify.
class ReadWatch {
public:
    explicit ReadWatch(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) {
            inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
        }
    }
    ~ReadWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool valid() const { return fd_ >= 0; }
    bool touched() const {
        char events[4096];
        return ::read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
};

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(tavo::filmgen::FilmKind)

class HostileFilmsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QTcpServer server_;
    QString filmPath_; // an intact film that hostile files try to reach
    QByteArray film_;
    int filmLength_ = 0;
    QString aviPath_;
    QByteArray avi_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString loopback(const QString& name) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(name);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.listen(QHostAddress::LocalHost));
        filmPath_ = path(QStringLiteral("intact.mpeg"));
        filmgen::makeTestFilm(filmgen::FilmKind::SmallMpeg1, filmPath_, 25);
        film_ = readAll(filmPath_);
        aviPath_ = path(QStringLiteral("intact.avi"));
        filmgen::makeTestFilm(filmgen::FilmKind::Mpeg1Avi, aviPath_, 25);
        avi_ = readAll(aviPath_);
        FilmDevice device;
        device.open(filmPath_, kPanel);
        filmLength_ = device.length();
        QCOMPARE(filmLength_, 25);
    }

    void hostileFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("messages"); // the texts a refusal may carry

        namespace m = filmmessages;
        QRandomGenerator random(20240517);
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);

        const QList<qsizetype> pictures = startCodes(film_, 0x00);
        QVERIFY(pictures.size() >= 25);
        QVERIFY(pictures[13] - pictures[12] > 240);
        const QByteArray truncated = film_.left(pictures[12] + 120);

        QByteArray noHeaders = film_;
        for (const qsizetype at : startCodes(noHeaders, char(0xB3))) {
            noHeaders[at + 7] = char(0xFF); // forbidden aspect ratio and frame rate codes
        }

        QByteArray hugeAvi = avi_;
        patchRiff(hugeAvi, "avih", 32, 1000000);
        patchRiff(hugeAvi, "avih", 36, 1000000);
        patchRiff(hugeAvi, "strf", 4, 1000000);
        patchRiff(hugeAvi, "strf", 8, 1000000);
        QByteArray endlessAvi = avi_;
        patchRiff(endlessAvi, "avih", 16, 0x7FFFFFFF);
        patchRiff(endlessAvi, "strh", 32, 0x7FFFFFFF);

        const QByteArray hls = QStringLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n%1\n"
                                              "#EXTINF:1,\n%2\n#EXT-X-ENDLIST\n")
                                   .arg(filmPath_, loopback(QStringLiteral("b.ts")))
                                   .toUtf8();
        const QByteArray concat = QStringLiteral("ffconcat version 1.0\nfile '%1'\nfile '%2'\n")
                                      .arg(filmPath_, loopback(QStringLiteral("b.mpeg")))
                                      .toUtf8();
        const QByteArray hlsRemote = QStringLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:1\n"
                                                    "#EXTINF:1,\n%1\n#EXT-X-ENDLIST\n")
                                         .arg(loopback(QStringLiteral("a.ts")))
                                         .toUtf8();
        const QByteArray concatRemote = QStringLiteral("ffconcat version 1.0\nfile '%1'\n")
                                            .arg(loopback(QStringLiteral("a.mpeg")))
                                            .toUtf8();
        const QStringList notFilm = {m::formatNotSupported()};
        const QStringList noFilmInside = {m::formatNotSupported(), m::noVideo()};
        const QStringList anyRefusal = {m::formatNotSupported(), m::noVideo(),
                                        m::noPictures(),         m::codecNotSupported(),
                                        m::pictureTooLarge(),    m::outOfMemory()};

        QTest::newRow("empty") << "empty.mpeg" << QByteArray() << Outcome::Refused
                               << QStringList{m::fileEmpty()};
        QTest::newRow("random bytes") << "noise.mpeg" << noise << Outcome::Refused << notFilm;
        QTest::newRow("cut inside a picture")
            << "cut.mpeg" << truncated << Outcome::Shorter << QStringList();
        QTest::newRow("broken sequence headers")
            << "headers.mpeg" << noHeaders << Outcome::RefusedOrSteps << anyRefusal;
        QTest::newRow("huge picture size in the sequence headers")
            << "huge.mpeg" << withSequenceSize(film_, 4095, 4095) << Outcome::RefusedOrSteps
            << anyRefusal;
        QTest::newRow("huge picture size in the AVI headers")
            << "huge.avi" << hugeAvi << Outcome::RefusedOrSteps << anyRefusal;
        QTest::newRow("AVI claiming 2^31 frames")
            << "endless.avi" << endlessAvi << Outcome::Intact << QStringList();
        QTest::newRow("WAVE audio named .avi")
            << "sound.avi" << waveFile() << Outcome::Refused << noFilmInside;
        QTest::newRow("text named .mpeg")
            << "text.mpeg" << QByteArray("Das ist kein Film.\n").repeated(200) << Outcome::Refused
            << notFilm;
        QTest::newRow("HLS playlist named .m3u8")
            << "list.m3u8" << hls << Outcome::Refused << notFilm;
        QTest::newRow("HLS playlist named .mpeg")
            << "list.mpeg" << hls << Outcome::Refused << notFilm;
        QTest::newRow("HLS playlist of a loopback address")
            << "remote.m3u8" << hlsRemote << Outcome::Refused << notFilm;
        QTest::newRow("ffconcat list named .mp4")
            << "list.mp4" << concat << Outcome::Refused << notFilm;
        QTest::newRow("ffconcat list named .avi")
            << "list.avi" << concat << Outcome::Refused << notFilm;
        QTest::newRow("ffconcat list of a loopback address")
            << "remote.avi" << concatRemote << Outcome::Refused << notFilm;
    }

    void hostileFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, messages);
        const QString hostile = path(name);
        QVERIFY(writeAll(hostile, content));
        checkOpen(hostile, outcome, messages);
    }

    void audioOnlyProgramStream() {
        const QString hostile = path(QStringLiteral("sound.mpeg"));
        QVERIFY(writeAudioOnlyProgramStream(hostile));
        checkOpen(hostile, Outcome::Refused, {filmmessages::noVideo()});
    }

    // The camera kinds beyond MPEG, each with its own decoder and container reader: cut in the
    // middle, and with stretches of random bytes in its second half.
    void damagedCameraFilm_data() {
        QTest::addColumn<filmgen::FilmKind>("kind");
        QTest::addColumn<bool>("cut"); // else scrambled
        using K = filmgen::FilmKind;
        for (const K kind : {K::DvAvi, K::MsMpeg4v2Avi, K::MsMpeg4v3Avi, K::Wmv1Asf, K::Wmv2Asf,
                             K::ProResMov, K::CinepakAvi, K::H263ThreeGp}) {
            const QString name = filmgen::filmKindInfo(kind).name;
            QTest::newRow(qPrintable(name + QStringLiteral(", cut"))) << kind << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", scrambled"))) << kind << false;
        }
    }
    void damagedCameraFilm() {
        QFETCH(filmgen::FilmKind, kind);
        QFETCH(bool, cut);
        if (!filmgen::filmKindAvailable(kind))
            QSKIP("Der Kodierer fehlt in dieser FFmpeg-Version.");
        const filmgen::FilmKindInfo& info = filmgen::filmKindInfo(kind);
        const QString intact = path(info.name + QStringLiteral("-intact.") + info.extension);
        filmgen::makeTestFilm(kind, intact, 25);
        int intactLength = 0;
        {
            FilmDevice device;
            device.open(intact, kPanel);
            intactLength = device.length();
        }
        QCOMPARE(intactLength, 25);

        QByteArray bytes = readAll(intact);
        QRandomGenerator random(20240601);
        if (cut) {
            bytes.truncate(bytes.size() / 2);
        } else {
            for (int stretch = 0; stretch < 16; ++stretch) {
                const qsizetype at = bytes.size() / 2 + random.bounded(bytes.size() / 2 - 64);
                for (int k = 0; k < 64; ++k)
                    bytes[at + k] = char(random.bounded(256));
            }
        }
        const QString hostile = path(info.name + QStringLiteral("-damaged.") + info.extension);
        QVERIFY(writeAll(hostile, bytes));
        namespace m = filmmessages;
        checkOpen(hostile, cut ? Outcome::RefusedOrShorterDamaged : Outcome::RefusedOrDamaged,
                  {m::formatNotSupported(), m::noVideo(), m::noPictures(), m::codecNotSupported()},
                  intactLength);
    }

private:
    // `intactLength`: the frames of the film the hostile one was made from; 0: the intact
    // MPEG film's.
    void checkOpen(const QString& hostile, Outcome outcome, const QStringList& messages,
                   int intactLength = 0) {
        const ReadWatch watch(filmPath_);
        QVERIFY(watch.valid());
        FilmDevice device;
        QString refusal;
        try {
            device.open(hostile, kPanel);
        } catch (const EMCIDeviceError& e) {
            refusal = e.message();
        }
        QVERIFY2(!watch.touched(), "the intact film next to it was read");
        QVERIFY2(!server_.waitForNewConnection(0), "a network connection was made");

        qInfo().noquote() << (refusal.isEmpty()
                                  ? QStringLiteral("öffnet mit %1 Bildern").arg(device.length())
                                  : QStringLiteral("abgelehnt: ") + refusal);
        if (!refusal.isEmpty()) {
            QVERIFY2(outcome != Outcome::Shorter && outcome != Outcome::Intact,
                     qPrintable(refusal));
            QVERIFY2(messages.contains(refusal), qPrintable(refusal));
            QVERIFY(!device.isOpen());
            return;
        }
        QVERIFY2(outcome != Outcome::Refused, "the file opened as a film");
        checkSteps(device, outcome, intactLength > 0 ? intactLength : filmLength_);
    }

    // The film steps from its first to its last frame, each a picture of its display size.
    void checkSteps(FilmDevice& device, Outcome outcome, int intactLength) {
        const bool shorter =
            outcome == Outcome::Shorter || outcome == Outcome::RefusedOrShorterDamaged;
        const bool damaged =
            outcome == Outcome::RefusedOrDamaged || outcome == Outcome::RefusedOrShorterDamaged;
        const int length = device.length();
        QVERIFY(length >= 1);
        if (shorter) {
            QVERIFY(length < intactLength);
        } else if (outcome == Outcome::Intact) {
            QCOMPARE(length, intactLength);
        } else if (damaged) {
            QVERIFY(length <= intactLength);
        }
        QVERIFY(!device.displaySize().isEmpty());
        QVERIFY(device.displaySize().width() <= kPanel.width() &&
                device.displaySize().height() <= kPanel.height());
        int lastCode = -1;
        for (int i = 0; i < std::min(length, 100); ++i) {
            if (i > 0 && damaged) {
                device.seek(i);
                if (device.error() == FilmDevice::DecodeFailed) {
                    QCOMPARE(device.position(), i);
                    QVERIFY(device.picture().isNull());
                    continue;
                }
            } else if (i > 0) {
                device.step(1);
            }
            QCOMPARE(device.position(), i);
            QCOMPARE(device.error(), int(FilmDevice::NoError));
            QCOMPARE(device.picture().size(), device.displaySize());
            const int code = filmgen::readFrameCode(device.picture());
            if (outcome == Outcome::Intact || (shorter && i == 0)) {
                QCOMPARE(code, i);
            }
            if (code >= 0 && !damaged) { // pictures that survived keep their order
                QVERIFY2(code > lastCode, qPrintable(QStringLiteral("Bild %1").arg(i)));
                lastCode = code;
            }
        }
        if (length <= 100 && device.position() == length - 1) {
            device.step(1); // at the end the film stays on its last frame
            QCOMPARE(device.position(), length - 1);
        }
    }
};

QTEST_MAIN(HostileFilmsTest)
#include "test_hostile_films.moc"
