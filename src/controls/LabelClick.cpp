#include "controls/LabelClick.h"

#include <QMouseEvent>
#include <QRect>

namespace cardrel {

void LabelClick::press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The second press of a double-click starts no click of its own.
    if (event->type() == QEvent::MouseButtonPress)
        m_pressed = true;
    event->accept();
}

bool LabelClick::release(const QMouseEvent *event, const QRect &area)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return false;
    m_pressed = false;
    return area.contains(event->position().toPoint());
}

} // namespace cardrel
