#include "core/Errors.h"
#include "filmgen/FrameCode.h"
#include "filmgen/TestFilms.h"
#include "support/RaisedMessage.h"
#include "ui/controls/FilmOpenProgress.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/VideoPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace tavo;
using filmgen::FilmKind;
using tavo::testing::raisedMessage;

namespace {

const QSize kPanelSize(848, 525);

struct Buttons {
    bool play, pause, stop;
    bool operator==(const Buttons& o) const {
        return play == o.play && pause == o.pause && stop == o.stop;
    }
};

QAbstractButton* barButton(const TMediaPlayer& player, const QString& name) {
    for (auto* b : player.findChildren<QAbstractButton*>())
        if (b->accessibleName() == name)
            return b;
    return nullptr;
}

// Which of the bar's buttons the user can press.
Buttons buttonsOf(const TMediaPlayer& player) {
    return {barButton(player, "Abspielen")->isEnabled(), barButton(player, "Pause")->isEnabled(),
            barButton(player, "Stopp")->isEnabled()};
}

// The frame number the panel shows, read from its painted pixels.
int shownFrame(VideoPanel& panel) {
    return filmgen::readFrameCode(
        panel.grab().toImage().copy(QRect(QPoint(), panel.Picture().size())));
}

} // namespace

namespace QTest {
template <> char* toString(const Buttons& b) {
    return qstrdup(QStringLiteral("play %1, pause %2, stop %3")
                       .arg(b.play)
                       .arg(b.pause)
                       .arg(b.stop)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

Q_DECLARE_METATYPE(Buttons)

class MediaPlayerTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString film40_; // 40 frames, 160 x 120
    QString film10_; // 10 frames
    QString large_;  // 1280 x 720

    // A player attached to a panel of the window's size, with the 40-frame film open.
    struct Rig {
        VideoPanel panel;
        TMediaPlayer player;
        int notified = 0;
        explicit Rig(const QString& film) {
            panel.resize(kPanelSize);
            // Every move here is checked once it returns: it waits for its picture.
            player.SetPatience(std::chrono::milliseconds(-1));
            player.SetDisplay(&panel);
            QObject::connect(&player, &TMediaPlayer::notified, [this] { ++notified; });
            player.FileName = film;
            player.Open();
        }
    };

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        film40_ = dir_.filePath("forty.mpeg");
        film10_ = dir_.filePath("ten.mpeg");
        large_ = dir_.filePath("large.mp4");
        filmgen::makeTestFilm(FilmKind::SmallMpeg1, film40_, 40);
        filmgen::makeTestFilm(FilmKind::SmallMpeg1, film10_, 10);
        filmgen::makeTestFilm(FilmKind::H264LongGop, large_, 12, QSize(1280, 720));
    }

    void withoutFilm_data() {
        QTest::addColumn<QString>("operation");
        for (const char* op : {"step", "back", "seek", "length", "play", "pause", "stop"})
            QTest::newRow(op) << QString(op);
    }
    // Every command that needs a film refuses without one, before and after a film was open;
    // the position query never does.
    void withoutFilm() {
        QFETCH(QString, operation);
        const std::map<QString, std::function<void(TMediaPlayer&)>> commands = {
            {"step", [](TMediaPlayer& p) { p.Step(); }},
            {"back", [](TMediaPlayer& p) { p.Back(); }},
            {"seek", [](TMediaPlayer& p) { p.SetPosition(3); }},
            {"length", [](TMediaPlayer& p) { p.Length(); }},
            {"play", [](TMediaPlayer& p) { p.Play(); }},
            {"pause", [](TMediaPlayer& p) { p.Pause(); }},
            {"stop", [](TMediaPlayer& p) { p.Stop(); }},
        };
        TMediaPlayer fresh;
        Rig closed(film40_);
        closed.player.SetPosition(7);
        closed.player.Close();
        for (TMediaPlayer* player : {&fresh, &closed.player}) {
            QCOMPARE(raisedMessage<EMCIDeviceError>([&] { commands.at(operation)(*player); }),
                     QStringLiteral("Kein MCI-Gerät geöffnet"));
            QCOMPARE(player->Position(), 0);
            QCOMPARE(buttonsOf(*player), (Buttons{false, false, false}));
        }
        QVERIFY(closed.panel.Picture().isNull());
    }

    void openFailure_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << "missing.mpeg" << QByteArray();
        QTest::newRow("text") << "notes.avi" << QByteArray("kein Film, nur Text\n");
        QTest::newRow("damaged") << "damaged.mpeg" << QByteArray(4096, '\x5a');
    }
    // A file that cannot be opened gives the back-end's German text and leaves no film open,
    // even though a good one was open before.
    void openFailure() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = dir_.filePath(name);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Rig rig(film40_);
        rig.player.FileName = path;
        const QString message = raisedMessage<EMCIDeviceError>([&] { rig.player.Open(); });
        QVERIFY(!message.isEmpty());
        QVERIFY(message != QStringLiteral("Kein MCI-Gerät geöffnet"));
        QVERIFY(!rig.player.IsOpen());
        QCOMPARE(buttonsOf(rig.player), (Buttons{false, false, false}));
        QVERIFY_THROWS_EXCEPTION(EMCIDeviceError, rig.player.Step());
        // A good film opens again afterwards.
        rig.player.FileName = film10_;
        rig.player.Open();
        QCOMPARE(rig.player.Length(), 10);
    }

    // A fresh film stands at frame 0, drawn at the panel's top-left at its own size.
    void openShowsFirstFrame() {
        Rig rig(film40_);
        QCOMPARE(rig.player.Length(), 40);
        QCOMPARE(rig.player.Frames, 4);
        QCOMPARE(rig.player.Position(), 0);
        QCOMPARE(rig.panel.Picture().size(), QSize(160, 120));
        QCOMPARE(shownFrame(rig.panel), 0);
        const QImage shown = rig.panel.grab().toImage();
        const QColor background = rig.panel.palette().window().color();
        QCOMPARE(QColor(shown.pixel(160, 60)), background);
        QCOMPARE(QColor(shown.pixel(80, 120)), background);
        QCOMPARE(buttonsOf(rig.player), (Buttons{true, false, false}));
    }

    // An open that takes longer than the quiet period (zero here) shows its progress in a modal
    // display over the program, and hides it when the film is open.
    void longOpenShowsProgress() {
        TMediaPlayer player;
        player.SetOpenQuietPeriod(std::chrono::milliseconds(0));
        auto* display = player.findChild<FilmOpenProgress*>();
        QVERIFY(display);
        QVERIFY(display->isHidden());
        QString shownText;
        bool shownModal = false;
        QTimer::singleShot(0, [&] {
            auto* label = display->findChild<QLabel*>();
            shownText = display->isVisible() && label ? label->text() : QString();
            shownModal = QApplication::activeModalWidget() == display;
        });
        player.FileName = film10_;
        player.Open();
        QCOMPARE(shownText, QStringLiteral("Film wird geöffnet …"));
        QVERIFY(shownModal);
        QVERIFY(display->findChild<QProgressBar*>());
        QVERIFY(display->isHidden());
        QCOMPARE(player.Length(), 10);
    }

    void cancelOnTheProgressDisplay_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("button") << false;
        QTest::newRow("Escape") << true;
    }
    // Cancelling on the display fails the open like a damaged film: no film is open, and the
    // buttons are off.
    void cancelOnTheProgressDisplay() {
        QFETCH(bool, byKey);
        Rig rig(film40_);
        rig.player.SetOpenQuietPeriod(std::chrono::milliseconds(0));
        auto* display = rig.player.findChild<FilmOpenProgress*>();
        QTimer::singleShot(0, [&] {
            if (byKey)
                QTest::keyClick(display, Qt::Key_Escape);
            else
                QTest::mouseClick(display->findChild<QPushButton*>(), Qt::LeftButton);
        });
        rig.player.FileName = film10_;
        QCOMPARE(raisedMessage<EMCIDeviceError>([&] { rig.player.Open(); }),
                 QStringLiteral("Das Öffnen des Films wurde abgebrochen."));
        QVERIFY(!rig.player.IsOpen());
        QVERIFY(display->isHidden());
        QCOMPARE(buttonsOf(rig.player), (Buttons{false, false, false}));
    }

    // A relative name is opened against the current folder.
    void openRelativeName() {
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        TMediaPlayer player;
        player.FileName = "ten.mpeg";
        player.Open();
        QDir::setCurrent(old);
        QCOMPARE(player.Length(), 10);
    }

    void steps_data() {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("expected");
        QTest::newRow("one forward") << 1 << 0 << true << 1;
        QTest::newRow("one back") << 1 << 20 << false << 19;
        QTest::newRow("four forward") << 4 << 10 << true << 14;
        QTest::newRow("four back") << 4 << 10 << false << 6;
        QTest::newRow("forward at the last frame") << 1 << 39 << true << 39;
        QTest::newRow("back at the first frame") << 1 << 0 << false << 0;
        QTest::newRow("forward past the end") << 4 << 37 << true << 39;
        QTest::newRow("back past the start") << 4 << 2 << false << 0;
    }
    void steps() {
        QFETCH(int, frames);
        QFETCH(int, start);
        QFETCH(bool, forward);
        QFETCH(int, expected);
        Rig rig(film40_);
        rig.player.Frames = frames;
        rig.player.SetPosition(start);
        forward ? rig.player.Step() : rig.player.Back();
        QCOMPARE(rig.player.Position(), expected);
        QCOMPARE(shownFrame(rig.panel), expected);
    }

    void buttonStates_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<Buttons>("expected");
        QTest::newRow("opened") << QStringList{} << Buttons{true, false, false};
        QTest::newRow("play pressed") << QStringList{"Abspielen"} << Buttons{false, true, true};
        QTest::newRow("pause pressed")
            << QStringList{"Abspielen", "Pause"} << Buttons{true, true, true};
        QTest::newRow("pause pressed again")
            << QStringList{"Abspielen", "Pause", "Pause"} << Buttons{true, true, true};
        QTest::newRow("stop pressed")
            << QStringList{"Abspielen", "Stopp"} << Buttons{true, false, false};
        QTest::newRow("seek ends the playback")
            << QStringList{"Abspielen", "seek", "notified"} << Buttons{true, false, false};
        QTest::newRow("step ends the playback")
            << QStringList{"Abspielen", "step", "notified"} << Buttons{true, false, false};
        QTest::newRow("film ends")
            << QStringList{"Abspielen", "notified"} << Buttons{true, false, false};
        QTest::newRow("paused playback keeps its buttons")
            << QStringList{"Abspielen", "Pause", "process"} << Buttons{true, true, true};
        QTest::newRow("closed") << QStringList{"Abspielen", "close"}
                                << Buttons{false, false, false};
        QTest::newRow("reopened while playing")
            << QStringList{"Abspielen", "open", "notified"} << Buttons{true, false, false};
        QTest::newRow("click handler cancels play")
            << QStringList{"cancel", "Abspielen", "process"} << Buttons{true, false, false};
    }
    void buttonStates() {
        QFETCH(QStringList, actions);
        QFETCH(Buttons, expected);
        Rig rig(film40_);
        rig.player.SetPosition(30);
        std::vector<MediaButton> clicked;
        bool cancel = false;
        QObject::connect(&rig.player, &TMediaPlayer::clicked, [&](MediaButton b, bool& doDefault) {
            QVERIFY(doDefault);
            clicked.push_back(b);
            doDefault = !cancel;
        });
        for (const QString& action : actions) {
            if (action == "seek")
                rig.player.SetPosition(5);
            else if (action == "step")
                rig.player.Step();
            else if (action == "close")
                rig.player.Close();
            else if (action == "open")
                rig.player.Open();
            else if (action == "cancel")
                cancel = true;
            else if (action == "notified")
                QVERIFY(QTest::qWaitFor([&] { return rig.notified > 0; }));
            else if (action == "process")
                QCoreApplication::processEvents();
            else
                QTest::mouseClick(barButton(rig.player, action), Qt::LeftButton);
        }
        QCOMPARE(buttonsOf(rig.player), expected);
        if (cancel) {
            QCOMPARE(clicked, std::vector<MediaButton>{MediaButton::Play});
            QCOMPARE(rig.player.Position(), 30); // nothing played
        }
    }

    // Play runs at the film's rate to its last frame, then tells so and frees the Play button.
    void playReachesTheEnd() {
        Rig rig(film10_);
        QTest::mouseClick(barButton(rig.player, "Abspielen"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return rig.notified > 0; }));
        QCOMPARE(rig.player.Position(), 9);
        QCOMPARE(shownFrame(rig.panel), 9);
        QCOMPARE(buttonsOf(rig.player), (Buttons{true, false, false}));
        // Playing again at the end ends at once; the film is not wound back.
        rig.player.Play();
        QVERIFY(QTest::qWaitFor([&] { return rig.notified > 1; }));
        QCOMPARE(rig.player.Position(), 9);
    }

    // A pause holds the film for as long as it lasts; pressing Pause again lets it play on
    // to the end.
    void pauseAndResume() {
        Rig rig(film10_);
        rig.player.Play();
        rig.player.Pause();
        const int held = rig.player.Position();
        QTest::qWait(500); // longer than the whole film plays
        QCOMPARE(rig.player.Position(), held);
        QCOMPARE(shownFrame(rig.panel), held);
        QCOMPARE(rig.notified, 0);
        rig.player.Pause();
        QVERIFY(QTest::qWaitFor([&] { return rig.notified > 0; }));
        QCOMPARE(rig.player.Position(), 9);
    }

    // The bar takes the focus; arrows move it between buttons, space activates the focused
    // one even while it is disabled, and the action's error goes to the guard.
    void keyboard() {
        TMediaPlayer player;
        std::vector<MediaButton> clicked;
        QStringList errors;
        QObject::connect(&player, &TMediaPlayer::clicked,
                         [&](MediaButton b, bool&) { clicked.push_back(b); });
        player.SetGuard([&](const std::function<void()>& run) {
            try {
                run();
            } catch (const TavoError& e) {
                errors << e.message();
            }
        });
        QTest::keyClick(&player, Qt::Key_Space);
        QTest::keyClick(&player, Qt::Key_Right);
        QTest::keyClick(&player, Qt::Key_Space);
        QTest::keyClick(&player, Qt::Key_Right);
        QTest::keyClick(&player, Qt::Key_Right);
        QTest::keyClick(&player, Qt::Key_Space);
        QTest::keyClick(&player, Qt::Key_Left);
        QTest::keyClick(&player, Qt::Key_Left);
        QTest::keyClick(&player, Qt::Key_Left);
        QTest::keyClick(&player, Qt::Key_Space);
        QCOMPARE(clicked, (std::vector<MediaButton>{MediaButton::Play, MediaButton::Pause,
                                                    MediaButton::Stop, MediaButton::Play}));
        QCOMPARE(errors, QStringList(4, QStringLiteral("Kein MCI-Gerät geöffnet")));
        // The mouse cannot press a disabled button.
        QTest::mouseClick(barButton(player, "Abspielen"), Qt::LeftButton);
        QCOMPARE(clicked.size(), size_t(4));
    }

    // A film larger than the panel is scaled down once, keeping its aspect ratio, and keeps
    // that size while it is open.
    void scalesLargeFilmToThePanel() {
        Rig rig(large_);
        QCOMPARE(rig.panel.Picture().size(), QSize(848, 477));
        QCOMPARE(shownFrame(rig.panel), 0);
        rig.player.Frames = 1;
        rig.player.SetPosition(7);
        rig.player.Back();
        QCOMPARE(rig.panel.Picture().size(), QSize(848, 477));
        QCOMPARE(shownFrame(rig.panel), 6);
    }
};

QTEST_MAIN(MediaPlayerTest)
#include "test_media_player.moc"
