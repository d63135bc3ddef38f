/*
 * Builds the forms' fonts and sets single palette colours. Each colour helper reads the widget's
 * palette, changes one role and writes the palette back.
 */
#include "formsupport/FormLook.h"

#include <QWidget>

namespace cardrel::FormLook {

QFont font(int pixelSize, bool bold, const char *family)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void setColour(QWidget &widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

void fillWith(QWidget &widget, const QColor &colour)
{
    setColour(widget, QPalette::Window, colour);
    // Without auto-fill, the Window colour is not painted behind the widget.
    widget.setAutoFillBackground(true);
}

} // namespace cardrel::FormLook
