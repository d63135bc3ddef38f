/*
 * Shows each hint as a Qt tool tip at the control's lower-left corner.
 */
#include "platform/Hints.h"

#include <QToolTip>
#include <QWidget>

namespace cardrel {

void ToolTipHints::show(QWidget *control, const QString &text)
{
    QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), text, control);
}

} // namespace cardrel
