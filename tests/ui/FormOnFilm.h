#pragma once

// The real main window on a real generated film: the film is written as "demo.mpeg" into a
// temporary folder that becomes the current folder, so the window opens it as its default film.
// Every box the window shows must be expected through `dialogs`.

#include "../support/ScriptedDialogs.h"
#include "core/MeasurementState.h"
#include "data/MeasurementTable.h"
#include "filmgen/FrameCode.h"
#include "filmgen/TestFilms.h"
#include "ui/MediaPlayer.h"
#include "ui/PageControl.h"
#include "ui/PictureButton.h"
#include "ui/TavoUnit.h"
#include "ui/VideoPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace tavo::testing {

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

class FormOnFilm {
public:
    static constexpr int FilmFrames = 40;

    // Writes the film once per test program; call from initTestCase().
    static void makeFilm(QTemporaryDir& dir) {
        QVERIFY(dir.isValid());
        filmgen::makeTestFilm(filmgen::FilmKind::SmallMpeg1, dir.filePath("demo.mpeg"), FilmFrames);
        QVERIFY(QDir::setCurrent(dir.path()));
        QApplication::setQuitOnLastWindowClosed(false);
    }

    FormOnFilm() : form(std::make_unique<TTavoForm>()) {
        form->show();
        // Window-level mouse events need a mapped window to be routed to the child under them.
        if (!QTest::qWaitForWindowExposed(form.get()))
            QTest::qFail("window not exposed", __FILE__, __LINE__);
    }

    TTavoForm* operator->() const { return form.get(); }
    TTavoForm& operator*() const { return *form; }

    // A click at (x, y) of the window, delivered to whatever control lies there.
    void clickAt(QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(form->windowHandle(), button, {}, pos);
    }
    void doubleClickAt(QPoint pos) {
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, pos);
    }
    // A user page change by a click on the page's tab.
    void clickTab(TabSheet* page) {
        PageControl* pages = form->StepPageControl;
        const QRect tab = pages->TabRect(pages->indexOf(page));
        QTest::mouseClick(pages, Qt::LeftButton, {}, tab.center());
    }

    void seek(int frame) { form->VideoMediaPlayer->SetPosition(frame); }
    int shownFrame() const { return filmgen::readFrameCode(form->VideoPanel->Picture()); }

    // Calibrates through the Set buttons and presses on the video, as a user does. Ends on
    // frame 0 with no click armed.
    void calibrate(const Calibration& c = {}, bool typeDistance = true) {
        form->XButton->click();
        clickAt({700, c.xAxisY});
        form->YButton->click();
        clickAt({c.yAxisX, 460});
        form->MinButton->click();
        clickAt(c.minEnd);
        form->MaxButton->click();
        clickAt(c.maxEnd);
        seek(c.t0Frame);
        form->T0Button->click();
        seek(0);
        if (typeDistance)
            form->DistanzEdit->setText(c.distance);
    }

    QStringList row(int r) const {
        return {form->Table->Cell(0, r), form->Table->Cell(1, r), form->Table->Cell(2, r)};
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<TTavoForm> form;
};

} // namespace tavo::testing
