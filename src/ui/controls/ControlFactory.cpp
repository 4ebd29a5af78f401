/*
 * Builds the window's labels, buttons, ticks, fields and markers at given pixel places, each a
 * child of the parent passed in. Only labels may end up larger than the place asked for, because
 * they are measured with the font they have at that moment; a font set later does not resize them.
 * The other makers use the rectangle as given.
 */
#include "ui/controls/ControlFactory.h"

#include "ui/controls/MarkerPanel.h"
#include "ui/controls/PictureButton.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace tavo {

// The families are tried in order, and the style hint steers the choice when none of them is
// installed. A size in pixels, not points, keeps the text in step with a layout given in pixels.
QFont windowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& place, const QString& text,
                  LabelKind kind) {
    auto* label = named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    QRect r = place;
    if (kind == LabelKind::CentredWrap) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        // Measured to the fraction of a pixel: a word drawn centred in a box as wide as its
        // rounded-down advance would lose a sliver of its last letter.
        const QFontMetricsF metrics(label->font());
        // Lines break only between words here, so the widest single word sets the least width the
        // box needs.
        int widest = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, int(std::ceil(metrics.horizontalAdvance(word))));
        // The growth is split over both sides, an odd pixel going to the right: for a word of 65
        // in a box of 60 the left edge moves out by 2 and the right by 3.
        if (widest > r.width())
            r.adjust(-(widest - r.width()) / 2, 0, widest - r.width() - (widest - r.width()) / 2,
                     0);
        // Asked only once the width is final, because the number of lines depends on it.
        r.setHeight(std::max(r.height(), label->heightForWidth(r.width())));
    } else {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const QSize hint = label->sizeHint();
        r.setSize(r.size().expandedTo(hint));
    }
    label->setGeometry(r);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QRect& place,
                        const QString& text) {
    auto* button = named(new QPushButton(text, parent), name);
    // In a dialog a push button would otherwise become auto-default and could answer the Enter
    // key.
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

QCheckBox* makeTick(QWidget* parent, const char* name, const QRect& place,
                    const QString& description) {
    auto* tick = named(new QCheckBox(parent), name);
    tick->setGeometry(place);
    // Disabled, so neither mouse nor keyboard can change it; setChecked() from code still works.
    tick->setEnabled(false);
    tick->setAccessibleName(description);
    tick->setToolTip(description);
    return tick;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& place, const QString& text,
                    const QString& description) {
    auto* edit = named(new QLineEdit(text, parent), name);
    edit->setGeometry(place);
    edit->setAccessibleName(description);
    return edit;
}

PictureButton* makePictureButton(QWidget* parent, const char* name, const QRect& place,
                                 Picture picture, const QString& description) {
    auto* button = named(new PictureButton(picture, parent), name);
    button->setGeometry(place);
    button->setAccessibleName(description);
    button->setToolTip(description);
    return button;
}

MarkerPanel* makeMarker(QWidget* parent, const char* name, const QRect& place,
                        const QSize& shapeSize, const QString& description) {
    auto* marker = named(new MarkerPanel(parent, place, shapeSize), name);
    marker->setAccessibleName(description);
    marker->setToolTip(description);
    return marker;
}

} // namespace tavo
