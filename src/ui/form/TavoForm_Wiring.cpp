// How the controls reach the handlers and how the session reaches the controls.

#include "ui/form/TavoUnit.h"

#include "ui/controls/ClickableLabel.h"
#include "ui/controls/MarkerPanel.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/PictureButton.h"
#include "ui/controls/StringGrid.h"
#include "ui/controls/TrackBar.h"
#include "ui/controls/VideoPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace tavo;

void TTavoForm::connectHandlers() {
    const auto onClick = [this](QPushButton* button, void (TTavoForm::*handler)()) {
        connect(button, &QPushButton::clicked, this, handlerOf(handler));
    };
    onClick(LadenSpeedButton, &TTavoForm::LadenSpeedButtonClick);
    onClick(Plus1SpeedButton, &TTavoForm::Plus1SpeedButtonClick);
    onClick(Minus1SpeedButton, &TTavoForm::Minus1SpeedButtonClick);
    onClick(XButton, &TTavoForm::XButtonClick);
    onClick(YButton, &TTavoForm::YButtonClick);
    onClick(MinButton, &TTavoForm::MinButtonClick);
    onClick(MaxButton, &TTavoForm::MaxButtonClick);
    // "Set t=0" and a press on the video take the picture on screen: one that comes while a
    // picture is on its way waits for it.
    connect(T0Button, &QPushButton::clicked, this, [this] {
        guarded([this] { VideoMediaPlayer->WhenShown([this] { T0ButtonClick(); }); });
    });
    onClick(HinButton, &TTavoForm::HinButtonClick);
    onClick(ButtonHide, &TTavoForm::ButtonHideClick);
    onClick(SpeichernSpeedButton, &TTavoForm::SpeichernSpeedButtonClick);
    onClick(SpeichernGeoSpeedButton, &TTavoForm::SpeichernGeoSpeedButtonClick);
    onClick(SpeedButton2, &TTavoForm::HilfeSpeedButtonClick);
    onClick(SpeedButton1, &TTavoForm::HilfeSpeedButtonClick);
    onClick(HilfeSpeedButton, &TTavoForm::HilfeSpeedButtonClick);
    connect(ShowTimer, &QTimer::timeout, this, handlerOf(&TTavoForm::ShowTimerTimer));
    connect(static_cast<ClickableLabel*>(PosLabel), &ClickableLabel::clicked, this,
            handlerOf(&TTavoForm::PosLabelClick));
    connect(AblaufTabSheet, &TabSheet::shown, this, handlerOf(&TTavoForm::AblaufTabSheetShow));
    connect(StepPageControl, &PageControl::changed, this,
            handlerOf(&TTavoForm::StepPageControlChange));

    connect(VideoPanel, &tavo::VideoPanel::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                guarded([=] {
                    VideoMediaPlayer->WhenShown([=] { VideoPanelMouseDown(button, shift, x, y); });
                });
            });
    connect(PosTrackBar, &TrackBar::changed, this, handlerOf(&TTavoForm::PosTrackBarChange));
    // An error in the player's click handler skips the button's action; an error of the action
    // reaches the error display through the guard the player runs it under.
    VideoMediaPlayer->SetGuard(
        [this](const std::function<void()>& activation) { guarded(activation); });
    connect(VideoMediaPlayer, &TMediaPlayer::clicked, this,
            [this](MediaButton button, bool& doDefault) {
                bool handled = false;
                guarded([&] {
                    VideoMediaPlayerClick(button, doDefault);
                    handled = true;
                });
                doDefault = doDefault && handled;
            });
    connectTracking();
}

void TTavoForm::connectSession() {
    // The two typed texts belong to the session; the edits show them and report every change.
    connect(fpsEdit, &QLineEdit::textChanged, &session_, &MeasurementSession::setFpsText);
    connect(DistanzEdit, &QLineEdit::textChanged, &session_, &MeasurementSession::setDistanceText);
    connect(&session_, &MeasurementSession::fpsTextChanged, fpsEdit, [this](const QString& text) {
        if (fpsEdit->text() != text)
            fpsEdit->setText(text);
    });
    connect(&session_, &MeasurementSession::distanceTextChanged, DistanzEdit,
            [this](const QString& text) {
                if (DistanzEdit->text() != text)
                    DistanzEdit->setText(text);
            });
    connect(&session_, &MeasurementSession::calibrationChanged, this, &TTavoForm::showCalibration);
    connect(&session_, &MeasurementSession::calibrationPointPlaced, this,
            &TTavoForm::showPlacedPoint);
}

// The ticks show which calibration steps are done.
void TTavoForm::showCalibration() {
    XCheckBox->setChecked(session_.isDone(CalibrationStep::XAxis));
    YCheckBox->setChecked(session_.isDone(CalibrationStep::YAxis));
    MinCheckBox->setChecked(session_.isDone(CalibrationStep::ScaleMin));
    MaxCheckBox->setChecked(session_.isDone(CalibrationStep::ScaleMax));
    TCheckBox->setChecked(session_.isDone(CalibrationStep::T0));
}

MarkerPanel* TTavoForm::markerOf(CalibrationStep step) const {
    switch (step) {
    case CalibrationStep::XAxis:
        return XPanel;
    case CalibrationStep::YAxis:
        return YPanel;
    case CalibrationStep::ScaleMin:
        return MinPanel;
    case CalibrationStep::ScaleMax:
        return MaxPanel;
    case CalibrationStep::T0:
        break;
    }
    return nullptr;
}

// A placed axis or scale end is shown by its marker, brought in front of the video.
void TTavoForm::showPlacedPoint(CalibrationStep step) {
    if (MarkerPanel* marker = markerOf(step)) {
        marker->raise();
        placeMarker(step);
    }
}

void TTavoForm::placeMarkers() {
    for (CalibrationStep step : {CalibrationStep::XAxis, CalibrationStep::YAxis,
                                 CalibrationStep::ScaleMin, CalibrationStep::ScaleMax})
        if (session_.isDone(step))
            placeMarker(step);
}

// The axis lines keep their other coordinate; a scale point's top-left pixel is the panel pixel
// that shows its place.
void TTavoForm::placeMarker(CalibrationStep step) {
    const FilmCalibration& calibration = session_.calibration();
    MarkerPanel* marker = markerOf(step);
    switch (step) {
    case CalibrationStep::XAxis:
        marker->move(XPanel->x(), session_.panelPixelOf(calibration.xAxis).y());
        break;
    case CalibrationStep::YAxis:
        marker->move(session_.panelPixelOf(calibration.yAxis).x(), YPanel->y());
        break;
    case CalibrationStep::ScaleMin:
        marker->move(session_.panelPixelOf(calibration.scaleMin));
        break;
    case CalibrationStep::ScaleMax:
        marker->move(session_.panelPixelOf(calibration.scaleMax));
        break;
    case CalibrationStep::T0:
        break;
    }
}

void TTavoForm::setTabOrders() {
    // The window's own children keep the order they were created in: the page control with
    // its pages, the markers, the help text. Within a page the order is set here; disabled
    // ticks keep their places although they take no focus.
    const QList<QList<QWidget*>> pages = {
        {fpsEdit},
        {VideoMediaPlayer, PosTrackBar, XButton, YButton, MinButton, XCheckBox, YCheckBox,
         MinCheckBox, MaxCheckBox, MaxButton, DistanzEdit, T0Button, TCheckBox, HinButton,
         ButtonHide},
        {DatenStringGrid},
    };
    for (const QList<QWidget*>& chain : pages)
        for (qsizetype i = 1; i < chain.size(); ++i)
            setTabOrder(chain[i - 1], chain[i]);
}
