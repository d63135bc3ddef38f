#pragma once

#include "controls/ColorValue.h"

#include <QPalette>

class QWidget;

namespace cardrel {

// The colour a control writes its text in: the palette role it draws text with, for the enabled states
// only, so a disabled control still greys out as the theme says.
QColor fontColor(const QWidget &widget, QPalette::ColorRole role);
void setFontColor(QWidget &widget, QPalette::ColorRole role, ColorValue colour);

} // namespace cardrel
