#include "ui/controls/BodySelector.h"

#include "ui/controls/ControlFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>

namespace tavo {

namespace {
const char* const kNewBody = QT_TRANSLATE_NOOP("TTavoForm", "Neuer Körper");
const char* const kRemoveBody = QT_TRANSLATE_NOOP("TTavoForm", "Körper entfernen");

QString translated(const char* text) {
    return QCoreApplication::translate("TTavoForm", text);
}
} // namespace

// Right of the page's heading, above the table; the tick below it, above the exports.
BodySelector::BodySelector(QWidget* page) : QObject(page) {
    selector_ = named(new QComboBox(page), "KoerperComboBox");
    selector_->setGeometry(158, 5, 108, 22);
    selector_->setAccessibleName(QCoreApplication::translate("TTavoForm", "Körper"));
    selector_->setToolTip(QCoreApplication::translate(
        "TTavoForm", "Der Körper, den der nächste Klick aufzeichnet (Tasten 1 bis 9); "
                     "\"Neuer Körper\" fügt einen hinzu"));
    allPerPicture_ = named(new QCheckBox(page), "AlleKoerperCheckBox");
    allPerPicture_->setGeometry(204, 34, 16, 17);
    allPerPicture_->setAccessibleName(
        QCoreApplication::translate("TTavoForm", "Alle Körper pro Bild"));
    allPerPicture_->setToolTip(
        QCoreApplication::translate("TTavoForm", "Nach jedem Klick ist der nächste Körper dran; "
                                                 "der Film geht erst nach dem letzten Körper ein "
                                                 "Bild weiter"));
    // Tab keeps going from the table straight to the page control; bodies have the keys 1 to 9.
    selector_->setFocusPolicy(Qt::ClickFocus);
    allPerPicture_->setFocusPolicy(Qt::ClickFocus);
    // Two short lines, so that a gap parts them from the export's label below; the tick's
    // accessible name and tooltip say it in full.
    allPerPictureLabel_ = new QLabel(
        //: Caption beside the tick "Alle Körper pro Bild", two short lines of at most 46 px.
        QCoreApplication::translate("TTavoForm", "Alle pro Bild"), page);
    allPerPictureLabel_->setObjectName(QStringLiteral("AlleKoerperLabel"));
    allPerPictureLabel_->setGeometry(221, 32, 46, 26);
    allPerPictureLabel_->setWordWrap(true);
    allPerPictureLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    allPerPictureLabel_->setBuddy(allPerPicture_);

    connect(selector_, qOverload<int>(&QComboBox::activated), this, &BodySelector::choose);
    connect(allPerPicture_, &QCheckBox::toggled, this, &BodySelector::allPerPictureToggled);
}

void BodySelector::showBodies(const std::vector<Body>& bodies, int selected) {
    const QSignalBlocker quiet(selector_);
    bodies_ = int(bodies.size());
    selector_->clear();
    for (const Body& body : bodies)
        selector_->addItem(body.name);
    selector_->insertSeparator(selector_->count());
    selector_->addItem(translated(kNewBody));
    if (bodies.size() > 1)
        selector_->addItem(translated(kRemoveBody));
    selector_->setCurrentIndex(selected);
}

void BodySelector::choose(int item) {
    const QString chosen = selector_->itemText(item);
    if (item < bodies_)
        emit bodyChosen(item);
    else if (chosen == translated(kNewBody))
        emit newBodyChosen();
    else if (chosen == translated(kRemoveBody))
        emit removeChosen();
}

} // namespace tavo
