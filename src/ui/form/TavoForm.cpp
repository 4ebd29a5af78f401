// The window's life: building, the program start, the error guard and the window's own events.

#include "ui/form/TavoUnit.h"

#include "core/Errors.h"
#include "core/MeasurementSnapshot.h"
#include "core/NumberText.h"
#include "core/WorkflowController.h"
#include "ui/controls/AutosaveNotice.h"
#include "ui/controls/AxisTurnControls.h"
#include "ui/controls/MarkerPanel.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/VideoPanel.h"
#include "ui/dialogs/DialogsStoppingFirst.h"
#include "ui/dialogs/ReportErrors.h"
#include "ui/document/MeasurementDocument.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>

TTavoForm* TavoForm = nullptr;

TTavoForm::TTavoForm(tavo::DialogSeam& dialogs, QWidget* parent)
    : QWidget(parent), stoppingDialogs_(std::make_unique<tavo::DialogsStoppingFirst>(dialogs)),
      dialogs_(*stoppingDialogs_), document_(std::make_unique<tavo::MeasurementDocument>(dialogs_)),
      session_(document_->session()) {
    // The window is reachable through TavoForm while it is being built.
    TavoForm = this;
    createControls();
    connectHandlers();
    connectSession();
    setTabOrders();
    connectChecking();
    connectAxes();
    connectFile();
    connectTableCopy();
    createDocument();
    createBodyControls();
    connectBodies();
    setAcceptDrops(true);
    // Whatever brings the video or the help text to the front decides whether the help text may
    // take the focus; whatever moves an overlay or sizes the video clips the overlays again.
    for (QWidget* watched : overlays())
        watched->installEventFilter(this);
    VideoPanel->installEventFilter(this);
    followHelpCover();
    clipOverlaysToVideo();
    createDiagramControls();
    // The player shows its pictures in the video panel; a film larger than the panel is scaled
    // down to fit it when it is opened.
    VideoMediaPlayer->SetDisplay(VideoPanel);
}

TTavoForm::~TTavoForm() {
    // The angle's field loses the focus while the window's children are taken apart: its
    // handler must not run on a window that is gone.
    Drehen->disconnect(this);
    // Taken apart without closing (a failed start): nothing of this window needs recovering.
    document_->closed();
    if (TavoForm == this)
        TavoForm = nullptr;
}

void TTavoForm::Start() {
    VideoMediaPlayer->Open();
    showFilmRate();
    guarded([this] { FormCreate(); });
}

void TTavoForm::openFilm(const QString& path) {
    VideoMediaPlayer->FileName = path;
    VideoMediaPlayer->Open();
    showFilmRate();
    FormCreate();
}

int TTavoForm::pageIndexOf(const tavo::TabSheet* page) const {
    return page == AblaufTabSheet ? 2 : page == SetTabSheet ? 1 : 0;
}

tavo::TabSheet* TTavoForm::pageAt(int index) const {
    return index == 2 ? AblaufTabSheet : index == 1 ? SetTabSheet : LoadTabSheet;
}

std::function<void()> TTavoForm::handlerOf(void (TTavoForm::*handler)()) {
    return [this, handler] { guarded([this, handler] { (this->*handler)(); }); };
}

void TTavoForm::guarded(const std::function<void()>& handler) {
    // Whatever a handler changed, the trail and the magnifier show it afterwards.
    struct ShowOverlaysAtExit {
        TTavoForm* form;
        ~ShowOverlaysAtExit() { form->showOverlays(); }
    } showOverlaysAtExit{this};
    tavo::runReportingErrors(handler, [this](const tavo::CaughtError& error) {
        dialogs_.showError(this, tavo::applicationTitle(), tavo::errorDisplayText(error.message));
    });
}

bool TTavoForm::chooseFile(tavo::FileDialogState& dialog) {
    return tavo::chooseFile(dialogs_, this, dialog);
}

void TTavoForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeMainAreas();
    if (SicherungLabel)
        SicherungLabel->place();
}

QList<QWidget*> TTavoForm::overlays() const {
    return {YPanel, XPanel, MaxPanel, MinPanel, HilfeMemo};
}

bool TTavoForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ZOrderChange:
        if (watched == VideoPanel || watched == HilfeMemo)
            followHelpCover();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        clipOverlaysToVideo();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TTavoForm::clipOverlaysToVideo() {
    const QRect video = VideoPanel->geometry();
    for (QWidget* overlay : overlays()) {
        const QRect inside = overlay->geometry() & video;
        if (inside.isEmpty()) {
            overlay->hide();
            continue;
        }
        if (inside == overlay->geometry())
            overlay->clearMask();
        else
            overlay->setMask(QRegion(inside.translated(-overlay->pos())));
        // The upright axis lines step aside while the turned axes are drawn.
        const bool axisLine = overlay == XPanel || overlay == YPanel;
        overlay->setVisible(!axisLine || session_.axisAngleDegrees() == 0);
    }
}

void TTavoForm::followHelpCover() {
    const bool covered = children().indexOf(VideoPanel) > children().indexOf(HilfeMemo);
    HilfeMemo->setFocusPolicy(covered ? Qt::NoFocus : Qt::StrongFocus);
    // Typing must not change a text nobody sees.
    if (covered && HilfeMemo->hasFocus())
        StepPageControl->setFocus(Qt::OtherFocusReason);
}

void TTavoForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        tavo::ReloadLocaleDecimalSeparator();
}
