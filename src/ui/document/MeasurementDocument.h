#pragma once

#include "core/MeasurementSession.h"
#include "track/TrackPoint.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tavo {

class Autosave;
class AutoTracking;
class DialogSeam;
class WorkflowController;
class RecoveryStore;
struct FilmReference;
struct MeasurementSnapshot;

// The measurement a window shows, without the window: the session, whether a measurement file
// holds it, saving and opening measurement files (the film with them), autosave and the
// recovery of a measurement a crashed program left. It asks its questions through the dialog
// seam; the film and the pages are the window's, lent through `Window`.
class MeasurementDocument : public QObject {
    Q_OBJECT

public:
    // The pages, counted from 0: film, set-up, recording.
    enum Page { FilmPage = 0, SetUpPage = 1, RecordingPage = 2 };

    struct Window {
        // Opens a film as the load button does (the film open before is closed first) and
        // resets the measurement for it; raises when the film cannot be opened or the pupil
        // cancels the opening.
        std::function<void(const QString& path)> openFilm;
        std::function<bool()> filmOpen;
        std::function<QString()> filmPath; // absolute
        std::function<int32_t()> position; // the picture shown
        // The same, raising when that picture could not be read (a press needs it).
        std::function<int32_t()> shownPosition;
        std::function<void(int32_t)> seek;
        std::function<void()> step; // one picture on, as the forward button does
        std::function<int()> page;
        std::function<void(int)> showPage; // as the program shows a page
        QWidget* dialogParent = nullptr;   // the window the questions stand over
        // Runs a command as the window's handlers run: an error of the program is shown (the
        // command ends there). Without it the error goes to the caller.
        std::function<void(const std::function<void()>&)> guarded;

        // For automatic tracking: the film's number of pictures; shows a picture before it
        // returns; the film's and the shown picture's sizes; the film's own pixels of the
        // picture on screen as the player has them; whether a widget is the video.
        std::function<int32_t()> length;
        std::function<void(int32_t)> showNow;
        std::function<QSize()> filmSize;
        std::function<QSize()> displaySize;
        std::function<QImage()> filmPixels;
        std::function<bool(const QWidget*)> onVideo;
    };

    // Recovery files lie in the user's state folder, or in `store`.
    explicit MeasurementDocument(DialogSeam& dialogs, QObject* parent = nullptr);
    MeasurementDocument(DialogSeam& dialogs, std::unique_ptr<RecoveryStore> store,
                        QObject* parent = nullptr);
    ~MeasurementDocument() override;

    void setWindow(Window window) { window_ = std::move(window); }

    MeasurementSession& session() { return session_; }
    const MeasurementSession& session() const { return session_; }
    Autosave& autosave() { return *autosave_; }
    // The rules of the pages, presses, undo and redo on this measurement.
    WorkflowController& workflow() { return *workflow_; }
    RecoveryStore& recovery() { return *recovery_; }

    // The measurement has changed since a measurement file last held it.
    bool unsaved() const { return unsaved_; }
    // The measurement as a file holds it: the session, the film, the page and the picture.
    MeasurementSnapshot snapshot();
    // The same while there are points that no measurement file holds; nothing otherwise.
    std::optional<MeasurementSnapshot> unsavedSnapshot();

    // Writes the measurement into `path` (all or nothing); the file then holds it.
    void save(const QString& path);
    // Opens a measurement file with its film and puts every page back as it was saved. A film
    // that is neither where it was nor beside the file is asked for ("Film suchen …"). A file
    // that is refused, or whose film is not found, fails or is cancelled, raises and leaves the
    // open measurement and film as they were.
    void openMeasurement(const QString& path);
    // At the start: offers the newest measurement a program left unsaved. True when it was
    // restored; false when there was none or the pupil declined (asked again at the next
    // start when the box was only closed).
    bool offerRecovery();
    // Removes the selected body with its points once the pupil says "Ja" (Enter says "Nein":
    // nothing brings it back). `parent`: the window the question stands over.
    void removeSelectedBody(QWidget* parent);
    // Where automatic tracking of the selected body starts: its last point, while a film is open
    // and a recording set up; nothing otherwise (the pupil clicks the body first).
    std::optional<RecordedPoint> trackingStart() const;
    // The run of automatic tracking, which records through the workflow's rules.
    AutoTracking& tracking() { return *tracking_; }
    // "Automatisch verfolgen": stops the run that goes on, or starts one from trackingStart().
    // False when there is no point to start from (nothing runs then).
    bool startOrStopTracking();
    // What the overlays over the video show, from the measurement and the window's own flags.
    struct OverlayFlags {
        bool trail = false;
        bool magnifier = false;
    };
    struct WindowFlags {
        bool magnifierTicked = false;
        bool helpVisible = false;
        bool trailHidden = false; // "Marker unsichtbar" hid it until the points change
    };
    OverlayFlags overlays(const WindowFlags& flags) const;
    // Closing would lose recorded rows that neither an export nor a measurement file holds.
    bool closingLosesRows() const;
    // Whether the window may close: when closing would lose rows, the pupil is asked; "Speichern"
    // runs `save` (false: cancelled or failed), and only a save that worked or "Ja" let it close.
    bool mayClose(const std::function<bool()>& save);
    // The window closes, or goes without closing: the recovery file goes with it.
    void closed();

signals:
    // An autosave could not be written (told once), and autosave works again.
    void autosaveFailed(const QString& why);
    void autosaveWorking();
    // A run of automatic tracking was refused (`reason`), started (None) or ended; `frame` is
    // the picture the body was looked for last.
    void trackingStatus(tavo::track::StopReason reason, int frame);

private:
    // What the window shows now, to be put back when opening another measurement fails.
    struct Shown;
    std::optional<Shown> shown();
    void putBack(const Shown& shown);
    // The film of a measurement read from `path`: where it lies, or where the pupil points.
    QString filmOf(const MeasurementSnapshot& measurement, const QString& path);
    void showMeasurement(const MeasurementSnapshot& measurement);
    void savedInItsFile();
    std::unique_ptr<WorkflowController> makeWorkflow();
    AutoTracking* makeTracking();

    DialogSeam& dialogs_;
    MeasurementSession session_;
    std::unique_ptr<RecoveryStore> recovery_;
    Autosave* autosave_ = nullptr;
    Window window_;
    std::unique_ptr<WorkflowController> workflow_;
    AutoTracking* tracking_ = nullptr;
    bool unsaved_ = false;
    // The film's reference, read once per film rather than at every autosave.
    std::unique_ptr<FilmReference> filmReference_;
};

} // namespace tavo
