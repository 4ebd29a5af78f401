// The window's life: building, the program start, the error guard and the window's own events.

#include "ui/TavoUnit.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "ui/MediaPlayer.h"
#include "ui/PageControl.h"
#include "ui/VideoPanel.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <new>

TTavoForm* TavoForm = nullptr;

TTavoForm::TTavoForm(tavo::DialogSeam& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs) {
    // The window is reachable through TavoForm while it is being built.
    TavoForm = this;
    createControls();
    connectHandlers();
    connectSession();
    setTabOrders();
    connectChecking();
    // Whatever brings the video or the help text to the front decides whether the help text may
    // take the focus.
    VideoPanel->installEventFilter(this);
    HilfeMemo->installEventFilter(this);
    followHelpCover();
    createDiagramControls();
    // The player shows its pictures in the video panel; a film larger than the panel is scaled
    // down to fit it when it is opened.
    VideoMediaPlayer->SetDisplay(VideoPanel);
}

TTavoForm::~TTavoForm() {
    if (TavoForm == this)
        TavoForm = nullptr;
}

void TTavoForm::Start() {
    VideoMediaPlayer->Open();
    showFilmRate();
    guarded([this] { FormCreate(); });
}

std::function<void()> TTavoForm::handlerOf(void (TTavoForm::*handler)()) {
    return [this, handler] { guarded([this, handler] { (this->*handler)(); }); };
}

void TTavoForm::guarded(const std::function<void()>& handler) {
    QString message;
    // Whatever a handler changed, the trail and the magnifier show it afterwards.
    struct ShowOverlaysAtExit {
        TTavoForm* form;
        ~ShowOverlaysAtExit() { form->showOverlays(); }
    } showOverlaysAtExit{this};
    try {
        handler();
        return;
    } catch (const tavo::TavoError& error) {
        message = error.message();
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& error) {
        message = QStringLiteral("Interner Fehler: %1").arg(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        message = QStringLiteral("Unbekannter interner Fehler");
    }
    dialogs_.showError(this, tavo::applicationTitle(), tavo::errorDisplayText(message));
}

bool TTavoForm::chooseFile(tavo::FileDialogState& dialog) {
    return tavo::chooseFile(dialogs_, this, dialog);
}

void TTavoForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeMainAreas();
}

bool TTavoForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ZOrderChange && (watched == VideoPanel || watched == HilfeMemo))
        followHelpCover();
    return QWidget::eventFilter(watched, event);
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
