#pragma once

#include "core/MeasurementSession.h"
#include "ui/TavoProject.h"
#include "ui/controls/PivotControls.h"
#include "ui/dialogs/DialogSeam.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QShortcut;
class QKeySequence;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tavo {
class AutoTracking;
class AutosaveNotice;
class MeasurementFileButtons;
class AxisTurnControls;
class BodySelector;
class TrackingControls;
class DialogsStoppingFirst;
struct TrailMark;
class MeasurementDocument;
struct MeasurementSnapshot;
class AxesOverlay;
class PivotOverlay;
class ClickableLabel;
class Magnifier;
class DiagramWindow;
class MarkerPanel;
class MeasurementTable;
class PageControl;
class PictureButton;
class StringGrid;
class TabSheet;
class TMediaPlayer;
class TrackBar;
class TrailOverlay;
class VideoPanel;
enum class CalibrationStep;
enum class ExportForm;
enum class MediaButton;
} // namespace tavo

// The one main window. It shows a measurement session and a film: its controls report through
// Qt signals to the event handlers below (named after their control and event), which read the
// controls, call the session or the player and write the controls. Each handler runs through
// guarded(), which shows any error of the program in the error display. The controls are
// private; each has the object name of its field, so tests find them with findChild().
class TTavoForm : public QWidget {
    Q_OBJECT

public:
    // Builds the window with every control; no film is opened yet. Every box and file dialog
    // goes through `dialogs`, which must outlive the window.
    explicit TTavoForm(tavo::DialogSeam& dialogs, QWidget* parent = nullptr);
    ~TTavoForm() override;

    // The start of the program once the window is built: the player opens its film (the demo
    // film "./demo.mpeg" of the current folder), raising EMCIDeviceError when it cannot, then
    // FormCreate resets the measurement for it.
    void Start();
    // The start on `path` instead of the demo film: a measurement file (.tavo) opens with its
    // film, anything else is opened as a film. Raises the same errors as Start() and opening
    // a measurement.
    void StartOn(const QString& path);
    // At the start, before the window is shown: offers the newest measurement that a program
    // which ended without closing left unsaved. True when it was restored (the start is then
    // done); false when there was none or the pupil declined.
    bool offerRecovery();

    const tavo::MeasurementSession& session() const { return session_; }
    tavo::MeasurementDocument& document() { return *document_; }
    // The help text has been brought in front of the video (and not taken away since).
    bool helpVisible() const { return HelpVisible; }

    // Runs one handler; an error of the program is shown in the error display and the handler
    // ends there, keeping what it stored before.
    void guarded(const std::function<void()>& handler);

public slots:
    void VideoMediaPlayerClick(tavo::MediaButton button, bool& doDefault);
    void PosLabelClick();
    void FormCreate();
    void ShowTimerTimer();
    void PosTrackBarChange();
    void Plus1SpeedButtonClick();
    void Minus1SpeedButtonClick();
    void LadenSpeedButtonClick();
    void AblaufTabSheetShow();
    void VideoPanelMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void XButtonClick();
    void YButtonClick();
    void MinButtonClick();
    void MaxButtonClick();
    void T0ButtonClick();
    void StepPageControlChange();
    void SpeichernSpeedButtonClick();
    void HinButtonClick();
    void ButtonHideClick();
    void HilfeSpeedButtonClick();
    void SpeichernGeoSpeedButtonClick();
    // Automatic tracking from the last recorded point; a run stops itself, or by Esc, a key
    // or any press in the window.
    void TrackSpeedButtonClick();

    // Undo of the last recording click (button "Letzten Punkt löschen", Ctrl+Z) and its redo
    // (Ctrl+Y, Ctrl+Shift+Z).
    void LoeschenSpeedButtonClick();
    void WiederherstellenShortcut();
    // The magnifier on or off (its tick box, key M), remembered until the program ends.
    void LupeCheckBoxClick();
    void LupeShortcut();
    // The diagram window: shown by its button or the key D; a click on one of its points shows
    // that point's frame.
    void DiagrammSpeedButtonClick();
    void DiagramPointClick(int frame);
    // Turned axes: a second point of the X axis ("Achsen drehen"), or the typed angle.
    void DrehenButtonClick();
    void WinkelEditDone(const QString& text);
    // The measurement file: save (Ctrl+S) and open (Ctrl+O).
    void SpeichernMessungButtonClick();
    void OeffnenMessungButtonClick();
    // Ctrl+C in the grid, or its menu: the table onto the clipboard.
    void TabelleKopieren();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Controls, in the order they are declared in the window's layout.
    tavo::VideoPanel* VideoPanel = nullptr;
    tavo::FileDialogState VideoOpenDialog;
    QLabel* Label2 = nullptr;
    tavo::PageControl* StepPageControl = nullptr;
    tavo::TabSheet* LoadTabSheet = nullptr;
    tavo::TabSheet* SetTabSheet = nullptr;
    tavo::TabSheet* AblaufTabSheet = nullptr;
    tavo::PictureButton* LadenSpeedButton = nullptr;
    QTimer* ShowTimer = nullptr;
    tavo::TMediaPlayer* VideoMediaPlayer = nullptr;
    tavo::PictureButton* Plus1SpeedButton = nullptr;
    tavo::PictureButton* Minus1SpeedButton = nullptr;
    tavo::TrackBar* PosTrackBar = nullptr;
    QLabel* PosLabel = nullptr; // a tavo::ClickableLabel
    QPushButton* XButton = nullptr;
    QPushButton* YButton = nullptr;
    QPushButton* MinButton = nullptr;
    QCheckBox* XCheckBox = nullptr;
    QCheckBox* YCheckBox = nullptr;
    QCheckBox* MinCheckBox = nullptr;
    QCheckBox* MaxCheckBox = nullptr;
    QPushButton* MaxButton = nullptr;
    QLineEdit* DistanzEdit = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* T0Button = nullptr;
    QCheckBox* TCheckBox = nullptr;
    tavo::StringGrid* DatenStringGrid = nullptr;
    tavo::PictureButton* SpeichernSpeedButton = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    tavo::MarkerPanel* YPanel = nullptr;
    QWidget* Shape1 = nullptr;
    tavo::MarkerPanel* XPanel = nullptr;
    QWidget* Shape2 = nullptr;
    tavo::MarkerPanel* MinPanel = nullptr;
    QWidget* Shape3 = nullptr;
    tavo::MarkerPanel* MaxPanel = nullptr;
    QWidget* Shape4 = nullptr;
    QLabel* Label6 = nullptr;
    tavo::FileDialogState CalcSaveDialog;
    QLabel* Label7 = nullptr;
    QLineEdit* fpsEdit = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* HinButton = nullptr;
    QPushButton* ButtonHide = nullptr;
    QLabel* Label9 = nullptr;
    QPlainTextEdit* HilfeMemo = nullptr;
    tavo::PictureButton* HilfeSpeedButton = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    tavo::PictureButton* SpeedButton1 = nullptr;
    QLabel* Label13 = nullptr;
    tavo::PictureButton* SpeedButton2 = nullptr;
    QLabel* Label14 = nullptr;
    tavo::PictureButton* SpeichernGeoSpeedButton = nullptr;
    tavo::FileDialogState GeogebraSaveDialog;
    // "Automatisch verfolgen", how a run ended, and its question about a doubtful place.
    tavo::TrackingControls* Verfolgung = nullptr;

    // Beyond the layout above: seeing, checking and correcting a measurement.
    QLabel* BildfolgeHinweisLabel = nullptr; // the film's pictures have varying durations
    QCheckBox* LupeCheckBox = nullptr;
    tavo::PictureButton* LoeschenSpeedButton = nullptr;
    tavo::TrailOverlay* Spur = nullptr; // the recorded points over the video
    tavo::Magnifier* Lupe = nullptr;
    tavo::PictureButton* DiagrammSpeedButton = nullptr;
    tavo::DiagramWindow* Diagram = nullptr;          // made when it is first shown
    tavo::AxisTurnControls* Drehen = nullptr;        // "Achsen drehen" and the angle's field
    tavo::AxesOverlay* Achsen = nullptr;             // the turned axes over the video
    tavo::PivotControls Drehpunkt;                   // a pendulum's pivot
    tavo::PivotOverlay* DrehpunktMarke = nullptr;    // and its mark over the video
    tavo::MeasurementFileButtons* Messung = nullptr; // "Messung speichern", "Messung öffnen"
    tavo::BodySelector* Koerper = nullptr;
    tavo::AutosaveNotice* SicherungLabel = nullptr; // an autosave that cannot be written

    // The window's boxes end a tracking run before they show.
    std::unique_ptr<tavo::DialogsStoppingFirst> stoppingDialogs_;
    tavo::DialogSeam& dialogs_;
    // The measurement shown: its session (what is measured on the open film; the grid shows
    // its points through Table), its file and its recovery.
    std::unique_ptr<tavo::MeasurementDocument> document_;
    tavo::MeasurementSession& session_;
    tavo::MeasurementTable* Table = nullptr;

    // Window-only state: the help text stands in front of the video; the timer itself is moving
    // the slider, so the slider's change must not seek.
    bool HelpVisible = false;
    bool TrackBarSync = false;
    // "Marker unsichtbar" has hidden the trail (until the next change of the points).
    bool TrailHidden = false;

    void createControls();
    void createLoadPage();
    void createSetPage();
    void createAblaufPage();
    void createOverlays();
    void createCheckingControls();
    void createAxesControls();
    void createFileControls();
    void connectFile();
    void connectTableCopy();
    // Opens a film as "Film laden" does: the film open before is closed first, and the
    // measurement is reset for the new one.
    void openFilm(const QString& path);
    // The pages by their number (0 film, 1 set-up, 2 recording) and back.
    int pageIndexOf(const tavo::TabSheet* page) const;
    tavo::TabSheet* pageAt(int index) const;
    // Saves through the file dialog; false when it was cancelled.
    bool saveMeasurement();
    // Before another film or measurement is opened: leaves the recording page as a click on the
    // first page's tab does, asking before recorded points go. False when the pupil stays.
    bool leaveRecordingPage();
    void openDropped(const QString& path);
    void createDocument();
    void createBodyControls();
    void connectBodies();
    void showBodies();
    void connectAxes();
    void showTurnedAxes();
    void connectHandlers();
    void connectChecking();
    void connectSession();
    void setTabOrders();
    // Keeps the page control at the right edge over the full height; the video fills the rest.
    void placeMainAreas();
    // The help text takes the keyboard focus only while the video does not cover it.
    void followHelpCover();
    // Markers and help text are drawn and take presses only inside the video's area.
    void clipOverlaysToVideo();
    QList<QWidget*> overlays() const;
    // Runs `handler` of this window through guarded().
    std::function<void()> handlerOf(void (TTavoForm::*handler)());

    // The session's side of the controls: ticks, markers and the two typed texts.
    void showCalibration();
    // A mark just placed is brought in front of the video at its place.
    void showPlacedPoint(tavo::CalibrationStep step);
    // Every placed mark where its film place is shown now.
    void placeMarkers();
    void placeMarker(tavo::CalibrationStep step);
    tavo::MarkerPanel* markerOf(tavo::CalibrationStep step) const;
    void exportMeasurements(tavo::FileDialogState& dialog, tavo::ExportForm form);
    // Trail and magnifier follow the session, the picture and the window's flags.
    void showOverlays();
    void showTrailMarks();
    tavo::TrailMark trailMarkOf(size_t index) const;
    void showPictureInOverlays();
    // The frame-rate field and the hint on varying picture durations for a film just opened.
    void showFilmRate();
    // Fits the film into the video's area (a film that fits keeps its own size) and draws
    // every mark, the trail, the axes and the candidate at their film places on it.
    void fitFilmToPanel();
    // The keys added to the window act only while no text field has the focus.
    bool keysMayAct() const;
    // A key of the window that runs `handler` through guarded() while keysMayAct().
    QShortcut* addKey(const QKeySequence& keys, void (TTavoForm::*handler)());
    // Shows `frame`; the show timer rests meanwhile, as it does while the slider seeks.
    void seekWithTimerResting(int frame);
    // Shows the slider's newest position after a burst of the user's moves, and names it.
    void showSliderPosition();
    QTimer* SliderSeek = nullptr; // made at the user's first move of the slider

    // Runs a file dialog through the seam (see tavo::chooseFile).
    bool chooseFile(tavo::FileDialogState& dialog);
    // Automatic tracking's button, status label and run, on the recording page.
    void createTrackingControls(QWidget* page);
    void connectTracking();

    // The diagram's button and key, and what keeps an open diagram up to date.
    void createDiagramControls();
    void showPointsInDiagram();
    void showFrameInDiagram();
};

// The one main window of the program.
extern TTavoForm* TavoForm;
