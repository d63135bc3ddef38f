#include "FontColor.h"

#include <QWidget>

namespace cardrel {

QColor fontColor(const QWidget &widget, QPalette::ColorRole role)
{
    return widget.palette().color(QPalette::Active, role);
}

void setFontColor(QWidget &widget, QPalette::ColorRole role, ColorValue colour)
{
    QPalette palette = widget.palette();
    const QColor resolved = toQColor(colour, palette);
    palette.setColor(QPalette::Active, role, resolved);
    palette.setColor(QPalette::Inactive, role, resolved);
    widget.setPalette(palette);
}

} // namespace cardrel
