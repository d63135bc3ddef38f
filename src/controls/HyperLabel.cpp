#include "controls/HyperLabel.h"

#include <QMouseEvent>

namespace cardrel {

THyperLabel::THyperLabel(QWidget *parent)
    : HyperLabelBase(parent)
{
}

void THyperLabel::mousePressEvent(QMouseEvent *event)
{
    HyperLabelBase::mousePressEvent(event);
    m_click.press(event);
}

void THyperLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect()))
        emit clicked();
    HyperLabelBase::mouseReleaseEvent(event);
}

} // namespace cardrel
