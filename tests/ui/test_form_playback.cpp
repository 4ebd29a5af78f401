#include "core/Errors.h"
#include "support/TavoWindow.h"
#include "ui/controls/FilmOpenProgress.h"

#include <QAbstractButton>
#include <QFile>
#include <QSignalSpy>
#include <QStyleOptionSlider>

using tavo::testing::ScriptedDialogs;
using tavo::testing::TavoWindow;
using tavo::testing::WindowControls;
using Kind = tavo::testing::ScriptedDialogs::Kind;
using tavo::filmgen::FilmKind;

namespace {

const QString kNoDevice = QStringLiteral("Kein MCI-Gerät geöffnet");

// The frame number the video panel shows, read from its painted pixels.
int shownFrame(const WindowControls& form) {
    const QImage painted = form.VideoPanel->grab().toImage();
    return tavo::filmgen::readFrameCode(
        painted.copy(QRect(QPoint(), form.VideoPanel->Picture().size())));
}

// The player, the slider and the label as the user sees them.
struct Shown {
    int position;
    int slider;
    QString label;
};

Shown shownState(const WindowControls& form) {
    return {form.VideoMediaPlayer->Position(), form.PosTrackBar->Position(), form.PosLabel->text()};
}

// Writes an MPEG-1 film in AVI of `frames` pictures to `path` in which one picture has lost its
// slices: the container still counts it, but the decoder gives nothing for it. The picture is a
// B picture of the first group (so no other picture depends on it) from frame 2 on; in the
// first group a picture's temporal reference is its frame number. Gives that number, -1 when
// the film holds no such picture.
int writeFilmWithUnreadablePicture(const QString& path, int frames) {
    const QString intact = path + QStringLiteral(".intact.avi");
    tavo::filmgen::makeTestFilm(FilmKind::Mpeg1Avi, intact, frames);
    QFile in(intact);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    QByteArray film = in.readAll();
    const QByteArray pictureStart("\x00\x00\x01\x00", 4);
    const qsizetype movi = film.indexOf("movi");
    const qsizetype secondGroup = film.indexOf(QByteArray("\x00\x00\x01\xB8", 4),
                                               film.indexOf(QByteArray("\x00\x00\x01\xB8", 4)) + 4);
    for (qsizetype at = film.indexOf(pictureStart, movi); at >= 0 && at < secondGroup;
         at = film.indexOf(pictureStart, at + 4)) {
        const int temporalReference = uchar(film[at + 4]) << 2 | uchar(film[at + 5]) >> 6;
        const int codingType = (uchar(film[at + 5]) >> 3) & 7;
        if (codingType != 3 || temporalReference < 2)
            continue;
        // Slice start codes (01 to AF) up to the next picture lose their 01.
        const qsizetype next = film.indexOf(pictureStart, at + 4);
        for (qsizetype k = at + 4; k + 3 < next; ++k) {
            if (film[k] == 0 && film[k + 1] == 0 && film[k + 2] == 1 && uchar(film[k + 3]) >= 1 &&
                uchar(film[k + 3]) <= 0xAF)
                film[k + 2] = 0;
        }
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(film) != film.size())
            return -1;
        return temporalReference;
    }
    return -1;
}

// The user's moves of the slider are shown once the events waiting have been handled; the
// show timer rests until then. Lets the event loop run that far.
bool sliderMoveShown(const WindowControls& form) {
    return QTest::qWaitFor([&] { return form.ShowTimer->isActive(); });
}

// Where the slider's thumb is drawn.
QRect thumbRect(const QSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.subControls = QStyle::SC_All;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                          &slider);
}

// A mouse event delivered straight to `widget`, without a turn of the event loop.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons held) {
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QAbstractButton* playerButton(const WindowControls& form, const QString& name) {
    for (auto* button : form.VideoMediaPlayer->findChildren<QAbstractButton*>())
        if (button->accessibleName() == name)
            return button;
    return nullptr;
}

} // namespace

class FormPlaybackTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString tenAvi_;   // 10 frames
    QString capsFilm_; // 20 frames, extension in capitals
    QString damaged_;
    QString unreadablePictureFilm_; // 25 frames, one of them cannot be decoded:
    int unreadablePicture_ = -1;    // this one

    // Loads `path` through the open dialog, as a click on the load button does.
    static void load(TavoWindow& f, const QString& path) {
        f.dialogs.expectFile(path);
        f->LadenSpeedButton->click();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        tenAvi_ = dir_.filePath("ten.avi");
        capsFilm_ = dir_.filePath("CLIP.MPEG");
        damaged_ = dir_.filePath("damaged.mpeg");
        tavo::filmgen::makeTestFilm(FilmKind::Mpeg1Avi, tenAvi_, 10);
        tavo::filmgen::makeTestFilm(FilmKind::SmallMpeg1, capsFilm_, 20);
        QFile file(damaged_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, '\x47'));
        unreadablePictureFilm_ = dir_.filePath("unreadable.avi");
        unreadablePicture_ = writeFilmWithUnreadablePicture(unreadablePictureFilm_, 25);
        QVERIFY(unreadablePicture_ >= 2);
    }

    // A new film replaces the old one and resets everything measured on it, even when the
    // slider stood beyond the new film's end.
    void loadResetsForTheNewFilm() {
        TavoWindow f;
        const WindowControls& form = *f.ui;
        QCOMPARE(f.state().FilmExt, QStringLiteral("mpeg"));
        form.PosTrackBar->SetPosition(20);
        form.T0Button->click();
        QCOMPARE(f.state().T0Frame, 20);
        QVERIFY(form.TCheckBox->isChecked());

        load(f, tenAvi_);
        QVERIFY(f.dialogs.allConsumed());
        QVERIFY(f.dialogs.shown().size() == 1); // the file dialog only, no error
        QCOMPARE(form.VideoMediaPlayer->FileName, tenAvi_);
        QCOMPARE(f.state().FilmExt, QStringLiteral("avi"));
        QCOMPARE(f.state().T0Frame, -1);
        QVERIFY(!form.TCheckBox->isChecked());
        QCOMPARE(form.PosTrackBar->Max(), 9); // the last frame
        QCOMPARE(form.PosTrackBar->Frequency(), 1);
        QCOMPARE(form.PosTrackBar->Position(), 0);
        QCOMPARE(form.VideoMediaPlayer->Frames, 1);
        QCOMPARE(form.VideoMediaPlayer->Position(), 0);
        QCOMPARE(shownFrame(form), 0);
    }

    // The dialog offers the film types, starts in the current folder, and the next time
    // starts from the file and the entry chosen before.
    void openDialogRemembersTheChoice() {
        TavoWindow f;
        f.dialogs.expectFile(tenAvi_, [](tavo::FileDialogState& s) { s.filterIndex = 2; });
        f->LadenSpeedButton->click();
        f.dialogs.expectFile(QString()); // cancelled
        f->LadenSpeedButton->click();
        const auto& states = f.dialogs.fileDialogs();
        QCOMPARE(states.size(), size_t(2));
        QCOMPARE(states[0].filter, QStringLiteral("MPEG-1 (*.mpeg);;MPEG-Container (*.avi);;"
                                                  "Weitere Filme (*.mp4 *.mov *.mkv *.mpg)"));
        QCOMPARE(states[0].filterIndex, 1);
        QCOMPARE(states[0].initialDir, QStringLiteral("."));
        QVERIFY(states[0].title.isEmpty());
        QVERIFY(!states[0].save);
        QCOMPARE(states[1].fileName, tenAvi_);
        QCOMPARE(states[1].filterIndex, 2);
    }

    // Cancelling the dialog keeps the film, its place and the calibration.
    void cancelChangesNothing() {
        TavoWindow f;
        const WindowControls& form = *f.ui;
        form.PosTrackBar->SetPosition(6);
        form.T0Button->click();
        const QString fileName = form.VideoMediaPlayer->FileName;
        f.dialogs.expectFile(QString());
        form.LadenSpeedButton->click();
        QCOMPARE(form.VideoMediaPlayer->FileName, fileName);
        QVERIFY(form.VideoMediaPlayer->IsOpen());
        QCOMPARE(form.VideoMediaPlayer->Position(), 6);
        QCOMPARE(shownFrame(form), 6);
        QCOMPARE(f.state().FilmExt, QStringLiteral("mpeg"));
        QCOMPARE(f.state().T0Frame, 6);
        QVERIFY(form.TCheckBox->isChecked());
        QCOMPARE(form.PosTrackBar->Max(), 24);
    }

    // A file that cannot be opened is reported with the back-end's text; the old film is
    // closed, everything else kept, and every film command then reports that no film is open,
    // the slider on each of its notifications. A later good load brings everything back.
    void failedLoad() {
        TavoWindow f;
        const WindowControls& form = *f.ui;
        form.PosTrackBar->SetPosition(24);
        form.T0Button->click();
        f.dialogs.expectFile(damaged_);
        f.dialogs.expectError();
        form.LadenSpeedButton->click();
        QCOMPARE(f.dialogs.last().kind, Kind::Error);
        QCOMPARE(f.dialogs.last().title, tavo::applicationTitle());
        QVERIFY(!f.dialogs.last().text.isEmpty());
        QVERIFY(!f.dialogs.last().text.startsWith(kNoDevice));
        QVERIFY(!form.VideoMediaPlayer->IsOpen());
        QCOMPARE(form.VideoMediaPlayer->FileName, damaged_);
        QCOMPARE(f.state().FilmExt, QStringLiteral("mpeg"));
        QCOMPARE(f.state().T0Frame, 24);
        QVERIFY(form.TCheckBox->isChecked());
        QCOMPARE(form.PosTrackBar->Max(), 24);
        QCOMPARE(form.PosTrackBar->Position(), 24);

        const auto expectNoDevice = [&](const std::function<void()>& action, int boxes) {
            f.dialogs.clear();
            for (int i = 0; i < boxes; ++i)
                f.dialogs.expectError();
            action();
            QCOMPARE(int(f.dialogs.shown().size()), boxes);
            for (const auto& box : f.dialogs.shown())
                QCOMPARE(box.text, tavo::errorDisplayText(kNoDevice));
        };
        expectNoDevice([&] { form.Plus1SpeedButton->click(); }, 1);
        expectNoDevice([&] { form.Minus1SpeedButton->click(); }, 1);
        expectNoDevice([&] { form.HinButton->click(); }, 1);
        expectNoDevice([&] { form.ButtonHide->click(); }, 1);
        // The slider stands at its end: the key moves nothing, yet press and release notify,
        // and the one seek they come to reports.
        expectNoDevice(
            [&] {
                QTest::keyClick(form.PosTrackBar, Qt::Key_End);
                QVERIFY(sliderMoveShown(form));
            },
            1);
        QVERIFY(form.ShowTimer->isActive());
        f.form->ShowTimerTimer();
        QCOMPARE(form.PosLabel->text(), QStringLiteral("0"));

        f.dialogs.clear();
        load(f, tenAvi_);
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(form.VideoMediaPlayer->Length(), 10);
        QVERIFY(!form.TCheckBox->isChecked());
        form.Plus1SpeedButton->click();
        QCOMPARE(shownFrame(form), 1);
    }

    // A load cancelled on its progress display is a failed load: the error display shows why,
    // the old film is closed, and the calibration stays.
    void cancelledLoadIsAFailedLoad() {
        TavoWindow f;
        const WindowControls& form = *f.ui;
        form.PosTrackBar->SetPosition(9);
        form.T0Button->click();
        form.VideoMediaPlayer->SetOpenQuietPeriod(std::chrono::milliseconds(0));
        QTimer::singleShot(0, [&] {
            auto* display = f.form->findChild<tavo::FilmOpenProgress*>();
            QVERIFY(display && display->isVisible());
            QTest::mouseClick(display->findChild<QPushButton*>(), Qt::LeftButton);
        });
        f.dialogs.expectFile(tenAvi_);
        f.dialogs.expectError();
        form.LadenSpeedButton->click();
        QCOMPARE(f.dialogs.last().kind, Kind::Error);
        QCOMPARE(f.dialogs.last().text,
                 tavo::errorDisplayText(QStringLiteral("Das Öffnen des Films wurde abgebrochen.")));
        QVERIFY(!form.VideoMediaPlayer->IsOpen());
        QCOMPARE(form.VideoMediaPlayer->FileName, tenAvi_);
        QCOMPARE(f.state().T0Frame, 9);
        QCOMPARE(form.PosTrackBar->Max(), 24);
    }

    void labelAndSliderFollowAStep_data() {
        QTest::addColumn<QString>("film"); // empty: the demo film
        QTest::newRow("mpeg") << QString();
        QTest::newRow("avi") << tenAvi_;
        QTest::newRow("extension in capitals") << capsFilm_;
    }
    // Whatever the film's extension, the next tick shows a step in the label and the slider.
    void labelAndSliderFollowAStep() {
        QFETCH(QString, film);
        TavoWindow f;
        const WindowControls& form = *f.ui;
        if (!film.isEmpty())
            load(f, film);
        form.Plus1SpeedButton->click();
        form.Plus1SpeedButton->click();
        QCOMPARE(shownFrame(form), 2);
        QVERIFY(QTest::qWaitFor([&] { return form.PosLabel->text() == "2"; }));
        QCOMPARE(form.PosTrackBar->Position(), 2);
        form.Minus1SpeedButton->click();
        f.form->ShowTimerTimer();
        QCOMPARE(form.PosLabel->text(), QStringLiteral("1"));
        QCOMPARE(form.PosTrackBar->Position(), 1);
        QCOMPARE(shownFrame(form), 1);
    }

    // Moving the slider shows exactly its frame, by the program and by the user's keys.
    void sliderSeeksItsFrame() {
        TavoWindow f;
        const WindowControls& form = *f.ui;
        form.PosTrackBar->SetPosition(17);
        QCOMPARE(form.VideoMediaPlayer->Position(), 17);
        QCOMPARE(shownFrame(form), 17);
        const std::pair<Qt::Key, int> keys[] = {{Qt::Key_PageDown, 19}, {Qt::Key_Down, 20},
                                                {Qt::Key_PageUp, 18},   {Qt::Key_Up, 17},
                                                {Qt::Key_Right, 18},    {Qt::Key_Left, 17}};
        for (const auto& [key, frame] : keys) {
            QTest::keyClick(form.PosTrackBar, key);
            QVERIFY(sliderMoveShown(form));
            QCOMPARE(shownFrame(form), frame);
            QCOMPARE(form.VideoMediaPlayer->Position(), frame);
            QCOMPARE(form.PosLabel->text(), QString::number(frame));
        }
    }

    void sliderBurstShowsTheNewestOnly_data() {
        QTest::addColumn<QString>("burst");
        QTest::newRow("arrow keys") << "keys";
        QTest::newRow("thumb dragged") << "drag";
    }
    // The user's moves of the slider come faster than pictures decode: a burst of them, with
    // no turn of the event loop in between, decodes only the newest position, and the label
    // names the picture shown.
    void sliderBurstShowsTheNewestOnly() {
        QFETCH(QString, burst);
        TavoWindow f;
        const WindowControls& form = *f.ui;
        tavo::TrackBar* slider = form.PosTrackBar;
        f.form->ShowTimerTimer();
        QSignalSpy shown(form.VideoMediaPlayer, &tavo::TMediaPlayer::pictureShown);
        if (burst == "keys") {
            for (int i = 0; i < 12; ++i)
                QTest::keyClick(slider, Qt::Key_Right);
        } else {
            const QPoint grip = thumbRect(*slider).center();
            sendMouse(slider, QEvent::MouseButtonPress, grip, Qt::LeftButton);
            for (int dx = 4; dx <= 80; dx += 4)
                sendMouse(slider, QEvent::MouseMove, grip + QPoint(dx, 0), Qt::LeftButton);
            sendMouse(slider, QEvent::MouseButtonRelease, grip + QPoint(80, 0), Qt::NoButton);
        }
        const int newest = slider->Position();
        QVERIFY(newest >= 6);
        QCOMPARE(shown.count(), 0);
        QCOMPARE(form.PosLabel->text(), QStringLiteral("0"));
        QVERIFY(sliderMoveShown(form));
        QCoreApplication::processEvents();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shownFrame(form), newest);
        QCOMPARE(form.PosLabel->text(), QString::number(newest));
    }

    // The slider runs from the first to the last frame: End shows the last frame, and the thumb
    // stays at the end of the bar when the timer next follows the film, also after playing.
    void sliderReachesTheLastFrame() {
        TavoWindow f;
        const WindowControls& form = *f.ui;
        QCOMPARE(form.PosTrackBar->Max(), form.VideoMediaPlayer->Length() - 1);
        QTest::keyClick(form.PosTrackBar, Qt::Key_End);
        QVERIFY(sliderMoveShown(form));
        QCOMPARE(form.VideoMediaPlayer->Position(), 24);
        QCOMPARE(shownFrame(form), 24);
        f.form->ShowTimerTimer();
        QCOMPARE(form.PosTrackBar->Position(), form.PosTrackBar->Max());
        QTest::keyClick(form.PosTrackBar, Qt::Key_Home);
        QVERIFY(sliderMoveShown(form));
        QCOMPARE(shownFrame(form), 0);
        QTest::mouseClick(playerButton(form, "Abspielen"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return form.VideoMediaPlayer->Position() == 24; }));
        f.form->ShowTimerTimer();
        QCOMPARE(form.PosTrackBar->Position(), form.PosTrackBar->Max());
    }

    // The timer's own move of the slider does not seek: a seek would end the playback, yet
    // the film plays to its end while label and slider follow it.
    void timerUpdateDoesNotSeek() {
        TavoWindow f;
        const WindowControls& form = *f.ui;
        QTest::mouseClick(playerButton(form, "Abspielen"), Qt::LeftButton);
        // The player's click handler showed where the film stood when Play was pressed.
        QCOMPARE(form.PosLabel->text(), QStringLiteral("0"));
        QVERIFY(QTest::qWaitFor([&] {
            const Shown s = shownState(form);
            return s.position == 24 && s.slider == 24 && s.label == "24";
        }));
    }

    // "Zu t=0" goes to the marked frame; before one is marked the seek to -1 reports nothing.
    void jumpToTimeZero() {
        TavoWindow f;
        const WindowControls& form = *f.ui;
        form.PosTrackBar->SetPosition(12);
        QCOMPARE(f.state().T0Frame, -1);
        form.HinButton->click();
        QCOMPARE(f.dialogs.shown().size(), size_t(0));
        QCOMPARE(form.VideoMediaPlayer->Position(), 0);
        form.PosTrackBar->SetPosition(7);
        form.T0Button->click();
        form.PosTrackBar->SetPosition(15);
        form.HinButton->click();
        QCOMPARE(form.VideoMediaPlayer->Position(), 7);
        QCOMPARE(shownFrame(form), 7);
    }

    // A picture that cannot be read is reported by its number however the film arrives at it;
    // the film stands on it with an empty video, a press there records nothing, and the next
    // step goes past it. Reaching the film's end is no failure.
    void unreadablePicture() {
        TavoWindow f;
        const WindowControls& form = *f.ui;
        load(f, unreadablePictureFilm_);
        f.calibrate();
        f.clickTab(form.AblaufTabSheet);
        const int bad = unreadablePicture_;
        const auto frames = [&] {
            QList<int> recorded;
            for (const tavo::RecordedPoint& point : f.session().points())
                recorded << point.frame;
            return recorded;
        };
        const auto expectUnreadable = [&](const char* how, const std::function<void()>& action) {
            f.dialogs.clear();
            f.dialogs.expectError();
            action();
            QVERIFY2(f.dialogs.allConsumed(), how);
            QCOMPARE(f.dialogs.shown().size(), size_t(1));
            QCOMPARE(f.dialogs.last().text,
                     QStringLiteral("Bild %1 des Films lässt sich nicht lesen.").arg(bad));
            QCOMPARE(form.VideoMediaPlayer->Position(), bad);
            QVERIFY(form.VideoPanel->Picture().isNull());
            f.form->ShowTimerTimer();
            QCOMPARE(form.PosLabel->text(), QString::number(bad));
        };

        f.seek(bad - 1);
        expectUnreadable("recorded, then the step", [&] { f.clickAt({200, 150}); });
        QCOMPARE(frames(), QList<int>{bad - 1});
        expectUnreadable("a press on no picture", [&] { f.clickAt({210, 150}); });
        QCOMPARE(frames(), QList<int>{bad - 1});

        f.dialogs.clear();
        form.Plus1SpeedButton->click();
        QCOMPARE(f.shownFrame(), bad + 1);
        f.clickAt({220, 150});
        QCOMPARE(frames(), (QList<int>{bad - 1, bad + 1}));
        QCOMPARE(f.shownFrame(), bad + 2);
        QCOMPARE(f.dialogs.shown().size(), size_t(0));

        form.Minus1SpeedButton->click();
        expectUnreadable("a step back", [&] { form.Minus1SpeedButton->click(); });
        form.Minus1SpeedButton->click();
        expectUnreadable("a step forward", [&] { form.Plus1SpeedButton->click(); });
        form.PosTrackBar->SetPosition(0);
        expectUnreadable("the slider", [&] { form.PosTrackBar->SetPosition(bad); });

        f.dialogs.clear();
        const int last = form.VideoMediaPlayer->Length() - 1;
        form.PosTrackBar->SetPosition(last);
        f.clickAt({230, 150});
        form.Plus1SpeedButton->click();
        QCOMPARE(frames(), (QList<int>{bad - 1, bad + 1, last}));
        QCOMPARE(f.shownFrame(), last);
        QCOMPARE(f.dialogs.shown().size(), size_t(0));
    }

    // Hiding the markers puts the video above the help text, which still counts as shown, and
    // never moves the film: not at either end, not in the middle, not when pressed again.
    void hideMarkers() {
        TavoWindow f;
        const WindowControls& form = *f.ui;
        const int last = TavoWindow::DefaultFrames - 1;
        for (const int frame : {10, 0, last}) {
            form.PosTrackBar->SetPosition(frame);
            form.HilfeSpeedButton->click();
            QVERIFY(f.form->helpVisible());
            const QPoint inHelp = form.HilfeMemo->geometry().center();
            QVERIFY(form.HilfeMemo->isAncestorOf(f.form->childAt(inHelp)) ||
                    f.form->childAt(inHelp) == form.HilfeMemo);
            form.ButtonHide->click();
            QCOMPARE(f.form->childAt(inHelp), static_cast<QWidget*>(form.VideoPanel));
            QVERIFY(f.form->helpVisible());
            QCOMPARE(form.VideoMediaPlayer->Position(), frame);
            QCOMPARE(shownFrame(form), frame);
            form.ButtonHide->click();
            QCOMPARE(form.VideoMediaPlayer->Position(), frame);
            QCOMPARE(shownFrame(form), frame);
            form.HilfeSpeedButton->click(); // the covered help only clears its flag
            QVERIFY(!f.form->helpVisible());
        }
    }
};

QTEST_MAIN(FormPlaybackTest)
#include "test_form_playback.moc"
