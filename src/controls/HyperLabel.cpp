#include "controls/HyperLabel.h"

#include <QMouseEvent>

namespace cardrel {

HyperLabel::HyperLabel(QWidget *parent)
    : HyperLabelBase(parent)
{
    // Its own buddy: a caption such as "E&xit" then shows its underlined letter, and Alt with that
    // letter reaches event() below.
    setBuddy(this);
}

bool HyperLabel::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        emit clicked();
        return true;
    }
    return HyperLabelBase::event(event);
}

void HyperLabel::mousePressEvent(QMouseEvent *event)
{
    HyperLabelBase::mousePressEvent(event);
    m_click.press(event);
}

void HyperLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect()))
        emit clicked();
    HyperLabelBase::mouseReleaseEvent(event);
}

} // namespace cardrel
