#pragma once

// The real main window for a test, shown offscreen, with every box and file dialog answered by
// the test's script. The window is built on a film "demo.mpeg" in a temporary folder that is the
// current folder while the window lives (the program opens the demo film from there), or without
// any film. The current folder is put back afterwards (file dialogs move it). The window's
// controls are private; `ui` (or `->`) finds them by their object names.

#include "core/MeasurementSession.h"
#include "data/MeasurementTable.h"
#include "filmgen/FrameCode.h"
#include "filmgen/TestFilms.h"
#include "support/ScriptedDialogs.h"
#include "ui/controls/MarkerPanel.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/PictureButton.h"
#include "ui/controls/StringGrid.h"
#include "ui/controls/TrackBar.h"
#include "ui/controls/VideoPanel.h"
#include "ui/form/TavoUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <map>
#include <memory>

namespace tavo::testing {

// The window's controls that tests use, in the order of the window's layout.
#define TAVO_WINDOW_CONTROLS(X)                                                                    \
    X(tavo::VideoPanel, VideoPanel)                                                                \
    X(QLabel, Label2)                                                                              \
    X(tavo::PageControl, StepPageControl)                                                          \
    X(tavo::TabSheet, LoadTabSheet)                                                                \
    X(tavo::TabSheet, SetTabSheet)                                                                 \
    X(tavo::TabSheet, AblaufTabSheet)                                                              \
    X(tavo::PictureButton, LadenSpeedButton)                                                       \
    X(QTimer, ShowTimer)                                                                           \
    X(tavo::TMediaPlayer, VideoMediaPlayer)                                                        \
    X(tavo::PictureButton, Plus1SpeedButton)                                                       \
    X(tavo::PictureButton, Minus1SpeedButton)                                                      \
    X(tavo::TrackBar, PosTrackBar)                                                                 \
    X(QLabel, PosLabel)                                                                            \
    X(QPushButton, XButton)                                                                        \
    X(QPushButton, YButton)                                                                        \
    X(QPushButton, MinButton)                                                                      \
    X(QCheckBox, XCheckBox)                                                                        \
    X(QCheckBox, YCheckBox)                                                                        \
    X(QCheckBox, MinCheckBox)                                                                      \
    X(QCheckBox, MaxCheckBox)                                                                      \
    X(QPushButton, MaxButton)                                                                      \
    X(QLineEdit, DistanzEdit)                                                                      \
    X(QPushButton, T0Button)                                                                       \
    X(QCheckBox, TCheckBox)                                                                        \
    X(tavo::StringGrid, DatenStringGrid)                                                           \
    X(tavo::PictureButton, SpeichernSpeedButton)                                                   \
    X(tavo::MarkerPanel, YPanel)                                                                   \
    X(tavo::MarkerPanel, XPanel)                                                                   \
    X(tavo::MarkerPanel, MinPanel)                                                                 \
    X(tavo::MarkerPanel, MaxPanel)                                                                 \
    X(QLineEdit, fpsEdit)                                                                          \
    X(QPushButton, HinButton)                                                                      \
    X(QPushButton, ButtonHide)                                                                     \
    X(QPlainTextEdit, HilfeMemo)                                                                   \
    X(tavo::PictureButton, HilfeSpeedButton)                                                       \
    X(tavo::PictureButton, SpeedButton1)                                                           \
    X(tavo::PictureButton, SpeedButton2)                                                           \
    X(tavo::PictureButton, SpeichernGeoSpeedButton)

struct WindowControls {
#define TAVO_DECLARE_CONTROL(Type, Name) Type* Name = nullptr;
    TAVO_WINDOW_CONTROLS(TAVO_DECLARE_CONTROL)
#undef TAVO_DECLARE_CONTROL
    // The table the grid shows.
    tavo::MeasurementTable* Table = nullptr;

    // Every control by its object name; a name the window lacks fails the test.
    explicit WindowControls(const TTavoForm& form) {
#define TAVO_FIND_CONTROL(Type, Name)                                                              \
    Name = form.findChild<Type*>(QStringLiteral(#Name));                                           \
    if (!Name)                                                                                     \
        QTest::qFail("the window has no control " #Name, __FILE__, __LINE__);
        TAVO_WINDOW_CONTROLS(TAVO_FIND_CONTROL)
#undef TAVO_FIND_CONTROL
        Table = DatenStringGrid ? DatenStringGrid->table() : nullptr;
    }
};

// The calibration of the worked example: axes at x 120 and y 300, scale ends (100, 100) and
// (400, 500) 250 mm apart, t = 0 on frame 10.
struct Calibration {
    int yAxisX = 120;
    int xAxisY = 300;
    QPoint minEnd{100, 100};
    QPoint maxEnd{400, 500};
    int t0Frame = 10;
    QString distance = QStringLiteral("250");
};

// A folder holding a small playable "demo.mpeg" of `frames` pictures, made once per test
// program and number of pictures.
inline QString smallFilmFolder(int frames) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& folder = folders[frames];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        filmgen::makeTestFilm(filmgen::FilmKind::SmallMpeg1,
                              folder->filePath(QStringLiteral("demo.mpeg")), frames);
    }
    return folder->path();
}

// Makes `folder` the current one for as long as it lives.
struct CurrentFolder {
    QString previous = QDir::currentPath();
    explicit CurrentFolder(const QString& folder) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(previous); }
};

class TavoWindow {
public:
    // The demo film of the small generated films (25 pictures unless told otherwise).
    static constexpr int DefaultFrames = 25;
    struct NoFilm {};

    explicit TavoWindow(int frames = DefaultFrames) : TavoWindow(smallFilmFolder(frames)) {}
    // Started on a small film, with every box and dialog going through `seam` (the real
    // dialogs, say) instead of the script.
    TavoWindow(int frames, tavo::DialogSeam& seam)
        : current_(smallFilmFolder(frames)), seam_(&seam) {
        build();
        form->Start();
        show();
    }
    // Started on the "demo.mpeg" that lies in `filmFolder`.
    explicit TavoWindow(const QString& filmFolder) : current_(filmFolder) {
        build();
        form->Start();
        show();
    }
    // Built without opening any film and without the start's reset.
    explicit TavoWindow(NoFilm) : current_(QDir::currentPath()) {
        build();
        show();
    }
    ~TavoWindow() {
        form.reset();
        if (!dialogs.allConsumed())
            QTest::qFail("a box or file dialog the test expected was never shown", __FILE__,
                         __LINE__);
    }

    const WindowControls* operator->() const { return ui.get(); }
    const tavo::MeasurementSession& session() const { return form->session(); }
    const tavo::MeasurementState& state() const { return form->session().state(); }

    template <typename T = QWidget> T* control(const char* name) const {
        return form->findChild<T*>(QLatin1String(name));
    }

    // A press of `button` at (x, y) of the window, delivered to whatever control lies there.
    void clickAt(QPoint pos, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(form->windowHandle(), button, {}, pos);
    }
    void doubleClickAt(QPoint pos) const {
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, pos);
    }
    // A user page change by a click on the page's tab.
    void clickTab(tavo::TabSheet* page) const {
        tavo::PageControl* pages = ui->StepPageControl;
        const QRect tab = pages->TabRect(pages->indexOf(page));
        QTest::mouseClick(pages, Qt::LeftButton, {}, tab.center());
    }

    void seek(int frame) const { ui->VideoMediaPlayer->SetPosition(frame); }
    // The frame number the video panel's picture holds.
    int shownFrame() const { return filmgen::readFrameCode(ui->VideoPanel->Picture()); }

    // Calibrates through the Set buttons and presses on the video, as a user does. Ends on
    // frame 0 with no click armed.
    void calibrate(const Calibration& c = {}, bool typeDistance = true) const {
        ui->XButton->click();
        clickAt({700, c.xAxisY});
        ui->YButton->click();
        clickAt({c.yAxisX, 460});
        ui->MinButton->click();
        clickAt(c.minEnd);
        ui->MaxButton->click();
        clickAt(c.maxEnd);
        seek(c.t0Frame);
        ui->T0Button->click();
        seek(0);
        if (typeDistance)
            ui->DistanzEdit->setText(c.distance);
    }

    // The three texts of a row of the table the grid shows.
    QStringList row(int r) const {
        return {ui->Table->Cell(0, r), ui->Table->Cell(1, r), ui->Table->Cell(2, r)};
    }

    // Declared first: the window uses the seam until it is destroyed.
    ScriptedDialogs dialogs;
    std::unique_ptr<TTavoForm> form;
    std::unique_ptr<WindowControls> ui;

private:
    void build() {
        // A window closed by a test must not end the test's event loops.
        QApplication::setQuitOnLastWindowClosed(false);
        form = std::make_unique<TTavoForm>(seam_ ? *seam_ : dialogs);
        ui = std::make_unique<WindowControls>(*form);
        // Every move's picture is on screen before the next event, as on a device that waits;
        // tests of pictures that come later give the player its patience back.
        ui->VideoMediaPlayer->SetPatience(std::chrono::milliseconds(-1));
    }
    void show() const {
        form->show();
        // Window-level mouse events need a mapped window to be routed to the child under them.
        if (!QTest::qWaitForWindowExposed(form.get()))
            QTest::qFail("window not exposed", __FILE__, __LINE__);
    }

    CurrentFolder current_;
    tavo::DialogSeam* seam_ = nullptr;
};

} // namespace tavo::testing
