// Seeing, checking and correcting a measurement: the controls added for it, their keys, undo
// and redo of recording clicks, and the frame rate of a film just opened.

#include "ui/form/TavoUnit.h"

#include "core/FrameRateText.h"
#include "core/NumberText.h"
#include "core/WorkflowController.h"
#include "ui/controls/ControlFactory.h"
#include "ui/controls/FrameRateField.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/PictureButton.h"
#include "ui/controls/TrackingControls.h"
#include "ui/controls/VideoPanel.h"
#include "ui/document/MeasurementDocument.h"
#include "ui/overlays/Magnifier.h"
#include "ui/overlays/PivotOverlay.h"
#include "ui/overlays/TrailOverlay.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

using namespace tavo;

namespace {

// What the program does with a film whose pictures are not evenly spaced in time.
QString unevenClockNote(const FilmClock& clock) {
    const int irregular = clock.fromContainer() ? clock.irregularGaps() : 0;
    if (irregular == 0)
        return QString();
    return QCoreApplication::translate(
               "TTavoForm", "Die Bilder dieses Films sind unterschiedlich lang: %1 von %2 "
                            "Bildabständen weichen ab. Die Zeiten kommen aus der Uhr des Films.")
        .arg(irregular)
        .arg(clock.gapCount());
}

} // namespace

// Each in free space of its page, beside the controls of the layout.
void TTavoForm::createCheckingControls() {
    BildfolgeHinweisLabel =
        makeLabel(LoadTabSheet, "BildfolgeHinweisLabel", QRect(24, 128, 223, 52), QString());
    BildfolgeHinweisLabel->setWordWrap(true);
    BildfolgeHinweisLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BildfolgeHinweisLabel->setFixedSize(223, 52);
    BildfolgeHinweisLabel->hide();

    LupeCheckBox = named(new QCheckBox(tr("Lupe (Taste M)"), SetTabSheet), "LupeCheckBox");
    LupeCheckBox->setGeometry(16, 328, 113, 17);
    LupeCheckBox->setChecked(true);
    LupeCheckBox->setToolTip(tr("Lupe beim Setzen und Aufzeichnen (Taste M)"));
    setTabOrder(ButtonHide, LupeCheckBox);

    LoeschenSpeedButton =
        makePictureButton(AblaufTabSheet, "LoeschenSpeedButton", QRect(219, 264, 23, 22),
                          Picture::Undo, tr("Letzten Punkt löschen"));
    LoeschenSpeedButton->setAccessibleDescription(
        tr("Strg+Z; wiederherstellen mit Strg+Y oder Strg+Umschalt+Z"));

    // The trail lies in the video panel, over the picture and under the markers and the help
    // text; the magnifier lies over everything while it is shown.
    Spur = named(new TrailOverlay(VideoPanel), "Spur");
    Spur->cover(VideoPanel);
    Spur->hide();
    Lupe = named(new Magnifier(this), "Lupe");
    Lupe->watch(VideoPanel);
}

void TTavoForm::connectChecking() {
    connect(LoeschenSpeedButton, &QPushButton::clicked, this,
            handlerOf(&TTavoForm::LoeschenSpeedButtonClick));
    connect(LupeCheckBox, &QCheckBox::clicked, this, handlerOf(&TTavoForm::LupeCheckBoxClick));
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Z), &TTavoForm::LoeschenSpeedButtonClick);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Y), &TTavoForm::WiederherstellenShortcut);
    addKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TTavoForm::WiederherstellenShortcut);
    addKey(QKeySequence(Qt::Key_M), &TTavoForm::LupeShortcut);
    // Alt and an arrow key move the magnifier's cross hair by one film pixel; the next press
    // there measures that pixel (on a film shown reduced, finer than a panel pixel).
    const std::pair<Qt::Key, QPoint> nudges[] = {{Qt::Key_Left, {-1, 0}},
                                                 {Qt::Key_Right, {1, 0}},
                                                 {Qt::Key_Up, {0, -1}},
                                                 {Qt::Key_Down, {0, 1}}};
    for (const auto& [key, step] : nudges) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            if (keysMayAct())
                Lupe->nudge(step);
        });
    }

    // The trail follows the points one by one; bodies may change every mark's colour.
    connect(&session_, &MeasurementSession::pointAppended, this,
            [this](int index) { Spur->appendMark(trailMarkOf(size_t(index))); });
    connect(&session_, &MeasurementSession::pointRemoved, Spur, &TrailOverlay::removeLastMark);
    connect(&session_, &MeasurementSession::pointPlaceChanged, this,
            [this](int index) { Spur->setMark(size_t(index), trailMarkOf(size_t(index))); });
    connect(&session_, &MeasurementSession::pointsReset, this, &TTavoForm::showTrailMarks);
    connect(&session_, &MeasurementSession::bodiesChanged, this, &TTavoForm::showTrailMarks);
    connect(&session_, &MeasurementSession::pointsChanged, this, [this] {
        TrailHidden = false;
        showOverlays();
    });
    connect(&session_, &MeasurementSession::clickModeChanged, this, &TTavoForm::showOverlays);
    connect(&session_, &MeasurementSession::recordingChanged, this, &TTavoForm::showOverlays);
    connect(VideoMediaPlayer, &TMediaPlayer::pictureShown, this, &TTavoForm::showPictureInOverlays);
    // The film's own pixels of a film shown scaled come from the worker, a moment later.
    connect(VideoMediaPlayer, &TMediaPlayer::filmPixelsReady, this,
            [this] { Lupe->pictureChanged(); });
}

QShortcut* TTavoForm::addKey(const QKeySequence& keys, void (TTavoForm::*handler)()) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, [this, handler] {
        if (keysMayAct())
            guarded([this, handler] { (this->*handler)(); });
    });
    return shortcut;
}

bool TTavoForm::keysMayAct() const {
    const QWidget* focus = QApplication::focusWidget();
    return !(qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
             qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus));
}

// Undo and redo change nothing while a Set button waits, while the help text is shown, with
// no film, or once another film was opened: the session undoes only in a recording set up.
void TTavoForm::LoeschenSpeedButtonClick() {
    if (!HelpVisible)
        document_->workflow().undo();
}

void TTavoForm::WiederherstellenShortcut() {
    if (!HelpVisible)
        document_->workflow().redo();
}

void TTavoForm::LupeCheckBoxClick() {
    showOverlays();
}

void TTavoForm::LupeShortcut() {
    LupeCheckBox->toggle();
    showOverlays();
}

void TTavoForm::fitFilmToPanel() {
    const QSize film = VideoMediaPlayer->FilmSize();
    const QSize shown = VideoMediaPlayer->ShownSizeWithin(VideoPanel->size());
    VideoPanel->setShownSize(shown);
    session_.setFilmScale(film.isEmpty() || shown.isEmpty()
                              ? QPointF(1, 1)
                              : QPointF(double(film.width()) / shown.width(),
                                        double(film.height()) / shown.height()));
    placeMarkers();
    showTrailMarks();
    showTurnedAxes();
    DrehpunktMarke->setPivot(session_.pivot(), session_.filmScale());
    Verfolgung->place();
    showPictureInOverlays();
}

void TTavoForm::showFilmRate() {
    const FilmRate rate = VideoMediaPlayer->Rate();
    session_.setFilmClock(rate.clock);
    session_.setPixelAspect(VideoMediaPlayer->PixelAspect());
    fitFilmToPanel();
    session_.offerFpsText(offeredFrameRateText(rate.average, *fpsEdit));
    showTurnedAxes();
    const QString hint = rate.clock ? unevenClockNote(*rate.clock) : QString();
    BildfolgeHinweisLabel->setText(hint);
    BildfolgeHinweisLabel->setAccessibleName(hint);
    BildfolgeHinweisLabel->setToolTip(hint);
    BildfolgeHinweisLabel->setVisible(!hint.isEmpty());
}
