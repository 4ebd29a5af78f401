#include "ui/document/MeasurementDocument.h"

#include "core/Errors.h"
#include "core/MeasurementSnapshot.h"
#include "core/WorkflowController.h"
#include "data/FilmLookup.h"
#include "data/MeasurementFile.h"
#include "data/RecoveryStore.h"
#include "ui/TavoProject.h"
#include "ui/dialogs/DialogSeam.h"
#include "ui/document/Autosave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace tavo {

struct MeasurementDocument::Shown {
    QString film;
    MeasurementSnapshot measurement;
    bool unexported = false;
    bool unsaved = false;
};

MeasurementDocument::MeasurementDocument(DialogSeam& dialogs, QObject* parent)
    : MeasurementDocument(dialogs, std::make_unique<RecoveryStore>(), parent) {}

MeasurementDocument::MeasurementDocument(DialogSeam& dialogs, std::unique_ptr<RecoveryStore> store,
                                         QObject* parent)
    : QObject(parent), dialogs_(dialogs), recovery_(std::move(store)), workflow_(makeWorkflow()) {
    autosave_ = new Autosave(
        *recovery_, [this] { return unsavedSnapshot(); }, this);
    connect(autosave_, &Autosave::failed, this, &MeasurementDocument::autosaveFailed);
    connect(autosave_, &Autosave::working, this, &MeasurementDocument::autosaveWorking);
    // A body added, renamed or given a mass is part of the measurement, as its points are.
    const auto changed = [this] {
        unsaved_ = true;
        autosave_->pointsChanged();
    };
    connect(&session_, &MeasurementSession::pointsChanged, this, changed);
    connect(&session_, &MeasurementSession::bodiesChanged, this, changed);
    tracking_ = makeTracking();
}

MeasurementDocument::~MeasurementDocument() {
    // Taken apart without closing (a failed start): nothing of it needs recovering.
    autosave_->discard();
}

std::unique_ptr<WorkflowController> MeasurementDocument::makeWorkflow() {
    using Page = WorkflowController::Page;
    WorkflowController::Hooks hooks;
    hooks.filmOpen = [this] { return window_.filmOpen(); };
    hooks.position = [this] { return window_.shownPosition(); };
    hooks.seek = [this](int32_t frame) { window_.seek(frame); };
    hooks.step = [this] { window_.step(); };
    hooks.page = [this] { return Page(std::clamp(window_.page(), 0, 2)); };
    hooks.showPage = [this](Page page) { window_.showPage(page); };
    // Only "Nein" keeps the recording: a box closed otherwise lets it go.
    hooks.mayRelease = [this] {
        return dialogs_.askYesNo(
                   window_.dialogParent, tr("Warnung"),
                   tr("Beim Verlassen werden die Aufzeichnungsdaten gelöscht! Sicher?")) !=
               DialogAnswer::No;
    };
    hooks.incomplete = [this] {
        dialogs_.showMessage(window_.dialogParent, applicationTitle(),
                             tr("Initialisierung unvollständig!"));
    };
    return std::make_unique<WorkflowController>(session_, std::move(hooks));
}

bool MeasurementDocument::mayClose(const std::function<bool()>& save) {
    if (!closingLosesRows())
        return true;
    const DialogAnswer answer =
        dialogs_.askYesNoOrSave(window_.dialogParent, tr("Warnung"),
                                tr("Beim Beenden werden die Aufzeichnungsdaten gelöscht! Sicher?"));
    if (answer == DialogAnswer::Save)
        return save();
    return answer != DialogAnswer::No;
}

MeasurementSnapshot MeasurementDocument::snapshot() {
    MeasurementSnapshot snapshot;
    session_.fillSnapshot(snapshot);
    const QString film = window_.filmPath();
    if (!filmReference_ || filmReference_->path != film)
        filmReference_ = std::make_unique<FilmReference>(filmReferenceOf(film));
    snapshot.film = *filmReference_;
    snapshot.page = window_.page();
    snapshot.position = window_.position();
    return snapshot;
}

std::optional<MeasurementSnapshot> MeasurementDocument::unsavedSnapshot() {
    if (!unsaved_ || session_.points().empty() || !window_.filmOpen())
        return std::nullopt;
    try {
        return snapshot();
    } catch (const TavoError&) {
        // The film can no longer be read to name it: there is nothing to keep it for.
        return std::nullopt;
    }
}

void MeasurementDocument::save(const QString& path) {
    writeMeasurementFile(snapshot(), path);
    savedInItsFile();
}

void MeasurementDocument::savedInItsFile() {
    unsaved_ = false;
    autosave_->discard();
}

void MeasurementDocument::removeSelectedBody(QWidget* parent) {
    const int body = session_.selectedBody();
    if (session_.bodies().size() < 2)
        return;
    const QString question = tr("%1 mit allen seinen Punkten entfernen? Das lässt sich nicht "
                                "rückgängig machen.")
                                 .arg(session_.bodies()[size_t(body)].name);
    if (dialogs_.askYesNo(parent, tr("Warnung"), question, DialogAnswer::No) == DialogAnswer::Yes)
        session_.removeBody(body);
}

// The trail is shown while a recording is set up, unless "Marker unsichtbar" has hidden it
// together with the markers. The magnifier helps wherever a press on the video measures: while
// a Set button or the pivot waits for its press and while a recording is set up.
MeasurementDocument::OverlayFlags MeasurementDocument::overlays(const WindowFlags& flags) const {
    const bool recording = session_.recordingSetUp();
    const uint8_t mode = session_.state().ClickMode;
    const bool aiming = recording || (mode >= cmXAxis && mode <= cmMax) || mode == cmPivot;
    OverlayFlags shown;
    shown.trail = recording && !flags.trailHidden;
    shown.magnifier = aiming && flags.magnifierTicked && !flags.helpVisible && window_.filmOpen();
    return shown;
}

bool MeasurementDocument::closingLosesRows() const {
    return session_.state().RecordingActive && session_.hasUnexportedPoints() && unsaved_;
}

void MeasurementDocument::closed() {
    autosave_->discard();
}

std::optional<MeasurementDocument::Shown> MeasurementDocument::shown() {
    if (!window_.filmOpen())
        return std::nullopt;
    Shown shown;
    shown.film = window_.filmPath();
    session_.fillSnapshot(shown.measurement);
    shown.measurement.page = window_.page();
    shown.measurement.position = window_.position();
    shown.unexported = session_.hasUnexportedPoints();
    shown.unsaved = unsaved_;
    return shown;
}

void MeasurementDocument::putBack(const Shown& shown) {
    try {
        window_.openFilm(shown.film);
        showMeasurement(shown.measurement);
    } catch (const TavoError&) {
        // The film went meanwhile: there is nothing to show it on.
        return;
    }
    if (shown.unexported)
        session_.markUnexported();
    unsaved_ = shown.unsaved;
}

void MeasurementDocument::showMeasurement(const MeasurementSnapshot& measurement) {
    // The places are the film's; the film is shown at the scale the window gives it.
    session_.restore(measurement);
    // A recording page without a recording set up would start a new one and lose the points.
    const bool recording = measurement.page == RecordingPage && measurement.recordingActive;
    window_.showPage(recording ? RecordingPage : measurement.page > 0 ? SetUpPage : FilmPage);
    window_.seek(measurement.position);
}

QString MeasurementDocument::filmOf(const MeasurementSnapshot& measurement, const QString& path) {
    try {
        return locateFilm(measurement, path);
    } catch (const EInOutError& notFound) {
        if (measurement.film.path.isEmpty())
            throw;
        const QString name = QFileInfo(measurement.film.path).fileName();
        FileDialogState search;
        search.title = tr("Film suchen …");
        search.filter = tr("Der Film dieser Messung (%1);;Alle Dateien (*)").arg(name);
        search.fileName = QFileInfo(path).absoluteDir().filePath(name);
        if (!dialogs_.runFileDialog(nullptr, search))
            throw;
        const FilmReference chosen = filmReferenceOf(search.fileName);
        if (chosen.size != measurement.film.size || chosen.hash != measurement.film.hash)
            throw EInOutError(QCoreApplication::translate(
                                  "tavo::MeasurementFile",
                                  "Der Film „%1“ passt nicht zu dieser Messung: Größe oder "
                                  "Inhalt sind anders als beim Speichern")
                                  .arg(QFileInfo(search.fileName).fileName()));
        return chosen.path;
    }
}

// Everything that can refuse the file comes before anything changes; a film that then fails
// to open gives the window back what it showed.
void MeasurementDocument::openMeasurement(const QString& path) {
    const MeasurementSnapshot measurement = readMeasurementFile(path);
    const QString film = filmOf(measurement, path);
    const std::optional<Shown> before = shown();
    try {
        window_.openFilm(film);
    } catch (const TavoError&) {
        if (before)
            putBack(*before);
        throw;
    }
    showMeasurement(measurement);
    savedInItsFile();
}

bool MeasurementDocument::offerRecovery() {
    const QStringList orphans = recovery_->orphans();
    if (orphans.isEmpty())
        return false;
    const QString orphan = orphans.first();
    const DialogAnswer answer = dialogs_.askYesNo(
        nullptr, applicationTitle(),
        QCoreApplication::translate(
            "TTavoForm", "Die letzte Messung wurde nicht gespeichert: Tavo wurde beendet, ohne "
                         "dass sie in einer Datei gesichert war. Wiederherstellen?"));
    if (answer == DialogAnswer::Closed)
        return false; // asked again at the next start
    if (answer == DialogAnswer::No) {
        recovery_->setAside(orphan);
        return false;
    }
    try {
        openMeasurement(orphan);
    } catch (const TavoError& error) {
        const QString aside = recovery_->setAside(orphan);
        dialogs_.showError(
            nullptr, applicationTitle(),
            QCoreApplication::translate("TTavoForm",
                                        "Die Messung lässt sich nicht wiederherstellen: %1 "
                                        "Sie liegt als %2.")
                .arg(errorDisplayText(error.message()), aside.isEmpty() ? orphan : aside));
        return false;
    }
    // Still unsaved and unexported: it is this program's to keep now, and on disk and read back
    // before the old file goes; closing asks again.
    session_.markUnexported();
    unsaved_ = true;
    autosave_->pageChanged();
    autosave_->poll();
    if (autosave_->onDiskAndReadable())
        recovery_->remove(orphan);
    return true;
}

} // namespace tavo
