// Several bodies on one film: the body selector on the recording page ("Neuer Körper",
// "Körper entfernen"), "Alle Körper pro Bild", and the keys 1 to 9 that pick a body.

#include "ui/form/TavoUnit.h"

#include "core/WorkflowController.h"
#include "ui/controls/BodySelector.h"
#include "ui/controls/PageControl.h"
#include "ui/document/MeasurementDocument.h"

#include <QShortcut>

using namespace tavo;

void TTavoForm::createBodyControls() {
    Koerper = new BodySelector(AblaufTabSheet);
    showBodies();
}

void TTavoForm::connectBodies() {
    connect(&session_, &MeasurementSession::bodiesChanged, this, &TTavoForm::showBodies);
    connect(&session_, &MeasurementSession::selectedBodyChanged, this, &TTavoForm::showBodies);
    connect(Koerper, &BodySelector::bodyChosen, this, [this](int body) {
        session_.selectBody(body);
        showBodies();
    });
    connect(Koerper, &BodySelector::newBodyChosen, this,
            [this] { guarded([this] { session_.addBody(); }); });
    connect(Koerper, &BodySelector::removeChosen, this, [this] {
        guarded([this] { document_->removeSelectedBody(this); });
        showBodies();
    });
    connect(Koerper, &BodySelector::allPerPictureToggled, this,
            [this](bool on) { document_->workflow().setAllBodiesPerPicture(on); });
    for (int key = 1; key <= 9; ++key) {
        // Text fields take their digits before a shortcut sees them.
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_0 + key), this);
        connect(shortcut, &QShortcut::activated, this,
                [this, key] { session_.selectBody(key - 1); });
    }
}

void TTavoForm::showBodies() {
    Koerper->showBodies(session_.bodies(), session_.selectedBody());
}
