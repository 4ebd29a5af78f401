// The measurement file: "Messung speichern" (Ctrl+S) writes everything measured so far beside
// the film, "Messung öffnen" (Ctrl+O) opens its film and puts every page back as it was saved.

#include "ui/form/TavoUnit.h"

#include "core/Errors.h"
#include "ui/controls/MeasurementFileButtons.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/document/MeasurementDocument.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

using namespace tavo;

namespace {
bool isMeasurementFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".tavo"), Qt::CaseInsensitive);
}
} // namespace

void TTavoForm::createFileControls() {
    Messung = new MeasurementFileButtons(LoadTabSheet);
}

void TTavoForm::connectFile() {
    connect(Messung, &MeasurementFileButtons::saveChosen, this,
            handlerOf(&TTavoForm::SpeichernMessungButtonClick));
    connect(Messung, &MeasurementFileButtons::openChosen, this,
            handlerOf(&TTavoForm::OeffnenMessungButtonClick));
    addKey(QKeySequence(Qt::CTRL | Qt::Key_S), &TTavoForm::SpeichernMessungButtonClick);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_O), &TTavoForm::OeffnenMessungButtonClick);
}

void TTavoForm::SpeichernMessungButtonClick() {
    saveMeasurement();
}

bool TTavoForm::saveMeasurement() {
    if (!VideoMediaPlayer->IsOpen())
        throw EMCIDeviceError(messages::noDevice());
    if (!chooseFile(Messung->saveDialog))
        return false;
    document_->save(Messung->saveDialog.fileName);
    return true;
}

void TTavoForm::OeffnenMessungButtonClick() {
    if (!chooseFile(Messung->openDialog) || !leaveRecordingPage())
        return;
    document_->openMeasurement(Messung->openDialog.fileName);
}

// As a click on the first page's tab does, with its question.
bool TTavoForm::leaveRecordingPage() {
    if (StepPageControl->ActivePage() == AblaufTabSheet)
        StepPageControl->SelectPageByUser(LoadTabSheet);
    return StepPageControl->ActivePage() != AblaufTabSheet;
}

void TTavoForm::StartOn(const QString& path) {
    if (isMeasurementFileName(path)) {
        document_->openMeasurement(path);
        return;
    }
    VideoMediaPlayer->FileName = path;
    Start();
}

// A film or a measurement file dropped on the window opens as "Film laden" or "Messung öffnen"
// would open it.
void TTavoForm::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void TTavoForm::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    guarded([&] { openDropped(path); });
}

void TTavoForm::openDropped(const QString& path) {
    if (!leaveRecordingPage())
        return;
    if (isMeasurementFileName(path)) {
        document_->openMeasurement(path);
        return;
    }
    openFilm(path);
}
