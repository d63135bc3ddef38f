#include "controls/FontColor.h"

#include <QApplication>
#include <QWidget>

namespace cardrel {

QColor fontColor(const QWidget &widget, QPalette::ColorRole role)
{
    return widget.palette().color(QPalette::Active, role);
}

void setFontColor(QWidget &widget, QPalette::ColorRole role, ColorValue colour)
{
    QPalette palette = widget.palette();
    // A system colour comes from the desktop's scheme: the widget's own palette holds the last
    // colour written here.
    const QColor resolved = toQColor(colour, QApplication::palette(&widget));
    palette.setColor(QPalette::Active, role, resolved);
    palette.setColor(QPalette::Inactive, role, resolved);
    widget.setPalette(palette);
}

} // namespace cardrel
