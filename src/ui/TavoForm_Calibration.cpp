#include "ui/TavoUnit.h"

#include "core/Calibration.h"
#include "core/Errors.h"
#include "core/FilmExt.h"
#include "data/MeasurementTable.h"
#include "data/NumberText.h"
#include "ui/MarkerPanel.h"
#include "ui/MediaPlayer.h"
#include "ui/TrackBar.h"
#include "ui/VideoPanel.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace tavo;

void TTavoForm::FormCreate() {
    State.FilmExt = FilmExtOf(VideoMediaPlayer->FileName);
    // The slider's own change handling seeks the film whenever these move its value.
    PosTrackBar->SetMax(VideoMediaPlayer->Length());
    PosTrackBar->SetFrequency(PosTrackBar->Max() / 10);
    PosTrackBar->SetPosition(0);
    VideoPanel->raise();
    VideoMediaPlayer->Frames = 1;
    for (QCheckBox* tick : {XCheckBox, YCheckBox, MinCheckBox, MaxCheckBox, TCheckBox})
        tick->setChecked(false);
    State.ClickMode = cmNone;
    State.T0Frame = -1;
    State.RecordingActive = false;
    State.HelpVisible = false;
}

void TTavoForm::XButtonClick() {
    State.ClickMode = cmXAxis;
}

void TTavoForm::YButtonClick() {
    State.ClickMode = cmYAxis;
}

void TTavoForm::MinButtonClick() {
    State.ClickMode = cmMin;
}

void TTavoForm::MaxButtonClick() {
    State.ClickMode = cmMax;
}

void TTavoForm::T0ButtonClick() {
    State.T0Frame = VideoMediaPlayer->Position();
    TCheckBox->setChecked(true);
}

namespace {

// Places a scale end point: the marker's top-left corner on the pressed pixel.
void placeEndPoint(MarkerPanel* marker, QCheckBox* tick, int x, int y) {
    marker->raise();
    marker->move(x, y);
    tick->setChecked(true);
}

} // namespace

void TTavoForm::VideoPanelMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    if (State.HelpVisible) {
        // This press only hides the help text; an armed calibration click stays armed.
        State.HelpVisible = false;
        VideoPanel->raise();
        return;
    }
    switch (State.ClickMode) {
    case cmXAxis:
        State.ClickMode = cmNone;
        XPanel->raise();
        XPanel->move(XPanel->x(), y);
        State.XAxisY = y;
        XCheckBox->setChecked(true);
        break;
    case cmYAxis:
        State.ClickMode = cmNone;
        YPanel->raise();
        YPanel->move(x, YPanel->y());
        State.YAxisX = x;
        YCheckBox->setChecked(true);
        break;
    case cmMin:
        State.ClickMode = cmNone;
        placeEndPoint(MinPanel, MinCheckBox, x, y);
        break;
    case cmMax:
        State.ClickMode = cmNone;
        placeEndPoint(MaxPanel, MaxCheckBox, x, y);
        break;
    case cmRecord: {
        // Everything that can fail comes before the row is appended, so a press that cannot be
        // recorded leaves neither an empty row behind nor a moved film.
        const RecordedPoint point = measurePress(State, VideoMediaPlayer->Position(), x, y);
        if (!VideoMediaPlayer->IsOpen())
            throw EMCIDeviceError(messages::noDevice());
        const int32_t row = Table->AppendMeasurementRow();
        Table->SetCell(0, row, FormatMeasurement(point.t));
        Table->SetCell(1, row, FormatMeasurement(point.x));
        Table->SetCell(2, row, FormatMeasurement(point.y));
        HasUnexportedRows = true;
        Plus1SpeedButtonClick();
        break;
    }
    default:
        break;
    }
}

bool TTavoForm::InitComplete() const {
    for (const QCheckBox* tick : {XCheckBox, YCheckBox, MinCheckBox, MaxCheckBox, TCheckBox}) {
        if (!tick->isChecked())
            return false;
    }
    // Any text counts, blanks too; it is read as a number only by ComputeScale.
    return !DistanzEdit->text().isEmpty();
}

void TTavoForm::ComputeScale() {
    // Each value is stored as soon as it is known: a later failure keeps the earlier ones.
    State.Fps = ParseIntegerText(fpsEdit->text());
    const long double distance = ParseDecimalText(DistanzEdit->text());
    State.MmPerPixel = mmPerPixelFor(distance, MinPanel->pos(), MaxPanel->pos());
}
