// The window's life: building, the program start, the error guard and the window's own events.

#include "ui/TavoUnit.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "ui/MediaPlayer.h"
#include "ui/VideoPanel.h"

#include <QEvent>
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
    guarded([this] { FormCreate(); });
}

std::function<void()> TTavoForm::handlerOf(void (TTavoForm::*handler)()) {
    return [this, handler] { guarded([this, handler] { (this->*handler)(); }); };
}

void TTavoForm::guarded(const std::function<void()>& handler) {
    QString message;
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

void TTavoForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        tavo::ReloadLocaleDecimalSeparator();
}
