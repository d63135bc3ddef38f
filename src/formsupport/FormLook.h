#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace cardrel::FormLook {

// The forms are laid out for Tahoma at an 11-pixel character height.
QFont font(int pixelSize = 11, bool bold = false, const char *family = "Tahoma");
// One colour of a widget's palette, the rest left to the desktop.
void setColour(QWidget &widget, QPalette::ColorRole role, const QColor &colour);
// A widget that paints its background in one colour.
void fillWith(QWidget &widget, const QColor &colour);

} // namespace cardrel::FormLook
