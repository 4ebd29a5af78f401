// Several bodies on one film: the body selector on the recording page ("Neuer Körper",
// "Körper entfernen"), "Alle Körper pro Bild", and the keys 1 to 9 that pick a body.

#include "ui/form/TavoUnit.h"

#include "core/WorkflowController.h"
#include "ui/controls/ControlFactory.h"
#include "ui/controls/PageControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>

using namespace tavo;

namespace {
const char* const kNewBody = QT_TRANSLATE_NOOP("TTavoForm", "Neuer Körper");
const char* const kRemoveBody = QT_TRANSLATE_NOOP("TTavoForm", "Körper entfernen");
} // namespace

// Right of the page's heading, above the table; the tick below it, above the exports.
void TTavoForm::createBodyControls() {
    KoerperComboBox = named(new QComboBox(AblaufTabSheet), "KoerperComboBox");
    KoerperComboBox->setGeometry(158, 5, 108, 22);
    KoerperComboBox->setAccessibleName(tr("Körper"));
    KoerperComboBox->setToolTip(
        tr("Der Körper, den der nächste Klick aufzeichnet (Tasten 1 bis 9); "
           "\"Neuer Körper\" fügt einen hinzu"));
    AlleKoerperCheckBox = named(new QCheckBox(AblaufTabSheet), "AlleKoerperCheckBox");
    AlleKoerperCheckBox->setGeometry(204, 34, 16, 17);
    AlleKoerperCheckBox->setAccessibleName(tr("Alle Körper pro Bild"));
    AlleKoerperCheckBox->setToolTip(
        tr("Nach jedem Klick ist der nächste Körper dran; der Film geht erst nach "
           "dem letzten Körper ein Bild weiter"));
    // Tab keeps going from the table straight to the page control; bodies have the keys 1 to 9.
    KoerperComboBox->setFocusPolicy(Qt::ClickFocus);
    AlleKoerperCheckBox->setFocusPolicy(Qt::ClickFocus);
    // Two short lines, so that a gap parts them from the export's label below; the tick's
    // accessible name and tooltip say it in full.
    //: Caption beside the tick "Alle Körper pro Bild", two short lines of at most 46 px.
    AlleKoerperLabel = new QLabel(tr("Alle pro Bild"), AblaufTabSheet);
    AlleKoerperLabel->setObjectName(QStringLiteral("AlleKoerperLabel"));
    AlleKoerperLabel->setGeometry(221, 32, 46, 26);
    AlleKoerperLabel->setWordWrap(true);
    AlleKoerperLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AlleKoerperLabel->setBuddy(AlleKoerperCheckBox);
    showBodies();
}

void TTavoForm::connectBodies() {
    connect(&session_, &MeasurementSession::bodiesChanged, this, [this] { showBodies(); });
    connect(&session_, &MeasurementSession::selectedBodyChanged, this, [this] { showBodies(); });
    connect(KoerperComboBox, qOverload<int>(&QComboBox::activated), this,
            [this](int item) { guarded([&] { KoerperComboBoxChoose(item); }); });
    connect(AlleKoerperCheckBox, &QCheckBox::toggled, this,
            [this](bool on) { workflow_->setAllBodiesPerPicture(on); });
    for (int key = 1; key <= 9; ++key) {
        // Text fields take their digits before a shortcut sees them.
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_0 + key), this);
        connect(shortcut, &QShortcut::activated, this,
                [this, key] { session_.selectBody(key - 1); });
    }
}

void TTavoForm::showBodies() {
    const QSignalBlocker quiet(KoerperComboBox);
    KoerperComboBox->clear();
    for (const Body& body : session_.bodies())
        KoerperComboBox->addItem(body.name);
    KoerperComboBox->insertSeparator(KoerperComboBox->count());
    KoerperComboBox->addItem(tr(kNewBody));
    if (session_.bodies().size() > 1)
        KoerperComboBox->addItem(tr(kRemoveBody));
    KoerperComboBox->setCurrentIndex(session_.selectedBody());
}

void TTavoForm::KoerperComboBoxChoose(int item) {
    const int bodies = int(session_.bodies().size());
    const QString chosen = KoerperComboBox->itemText(item);
    if (item < bodies) {
        session_.selectBody(item);
    } else if (chosen == tr(kNewBody)) {
        session_.addBody();
    } else if (chosen == tr(kRemoveBody)) {
        const int body = session_.selectedBody();
        // Nothing brings a removed body back: Enter keeps it.
        if (dialogs_.askYesNo(this, tr("Warnung"),
                              tr("%1 mit allen seinen Punkten entfernen? Das lässt sich nicht "
                                 "rückgängig machen.")
                                  .arg(session_.bodies()[size_t(body)].name),
                              DialogAnswer::No) == DialogAnswer::Yes)
            session_.removeBody(body);
    }
    showBodies();
}
