#pragma once

#include "ui/controls/Pictures.h"

#include <QFont>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tavo {

class MarkerPanel;
class PictureButton;

// Makers for the controls of the window's fixed layout: each control gets its object name (by
// which tests find it), its place in its parent's client coordinates and, where it has no
// caption of its own, an accessible name and tooltip.

// The window's font: a plain sans-serif, 11 pixels high (8 points at 96 pixels per inch),
// narrow enough that every caption fits the place the layout gives it.
QFont windowFont();

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Labels size themselves to their caption: they keep their place and grow where the caption
// is wider than the layout's size. A centred, word-wrapping label grows around its centre.
enum class LabelKind { Plain, CentredWrap };
QLabel* makeLabel(QWidget* parent, const char* name, const QRect& place, const QString& text,
                  LabelKind kind = LabelKind::Plain);

QPushButton* makeButton(QWidget* parent, const char* name, const QRect& place, const QString& text);
// A tick of a calibration step: set by the program only.
QCheckBox* makeTick(QWidget* parent, const char* name, const QRect& place,
                    const QString& description);
QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& place, const QString& text,
                    const QString& description);
PictureButton* makePictureButton(QWidget* parent, const char* name, const QRect& place,
                                 Picture picture, const QString& description);
MarkerPanel* makeMarker(QWidget* parent, const char* name, const QRect& place,
                        const QSize& shapeSize, const QString& description);

} // namespace tavo
