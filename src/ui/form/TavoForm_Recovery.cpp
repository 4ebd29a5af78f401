// Autosave and recovery: a measurement with points that no measurement file holds is kept in
// this program's recovery file; the next start offers one that a program left behind when it
// ended without closing (a crash, a flat battery).

#include "ui/form/TavoUnit.h"

#include "core/Errors.h"
#include "core/MeasurementSnapshot.h"
#include "data/RecoveryStore.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/document/Autosave.h"

using namespace tavo;

void TTavoForm::createAutosave() {
    Recovery = std::make_unique<RecoveryStore>();
    Autosaver = new Autosave(
        *Recovery, [this] { return unsavedMeasurement(); }, this);
    // A body added, renamed or given a mass is part of the measurement, as its points are.
    const auto changed = [this] {
        MeasurementUnsaved = true;
        Autosaver->pointsChanged();
    };
    connect(&session_, &MeasurementSession::pointsChanged, this, changed);
    connect(&session_, &MeasurementSession::bodiesChanged, this, changed);
}

std::optional<MeasurementSnapshot> TTavoForm::unsavedMeasurement() {
    if (!MeasurementUnsaved || session_.points().empty() || !VideoMediaPlayer->IsOpen())
        return std::nullopt;
    try {
        return measurementSnapshot();
    } catch (const TavoError&) {
        // The film can no longer be read to name it: there is nothing to keep it for.
        return std::nullopt;
    }
}

void TTavoForm::measurementSaved() {
    MeasurementUnsaved = false;
    Autosaver->discard();
}

bool TTavoForm::offerRecovery() {
    const QStringList orphans = Recovery->orphans();
    if (orphans.isEmpty())
        return false;
    const QString orphan = orphans.first();
    const DialogAnswer answer =
        dialogs_.askYesNo(nullptr, applicationTitle(),
                          tr("Die letzte Messung wurde nicht gespeichert: Tavo wurde beendet, ohne "
                             "dass sie in einer Datei gesichert war. Wiederherstellen?"));
    if (answer == DialogAnswer::Closed)
        return false; // asked again at the next start
    if (answer == DialogAnswer::No) {
        Recovery->setAside(orphan);
        return false;
    }
    try {
        openMeasurement(orphan);
    } catch (const TavoError& error) {
        dialogs_.showError(nullptr, applicationTitle(),
                           tr("Die Messung lässt sich nicht wiederherstellen: %1 "
                              "Sie liegt als %2.")
                               .arg(errorDisplayText(error.message()), Recovery->asideFile()));
        Recovery->setAside(orphan);
        return false;
    }
    // Still unsaved and unexported: it is this program's to keep now, and on disk before the old
    // file goes; closing asks again.
    session_.markUnexported();
    MeasurementUnsaved = true;
    Autosaver->pageChanged();
    Autosaver->poll();
    Autosaver->waitForDisk();
    Recovery->remove(orphan);
    return true;
}
