#include "controls/HyperLabel.h"

#include <QMouseEvent>

namespace cardrel {

THyperLabel::THyperLabel(QWidget *parent)
    : HyperLabelBase(parent)
{
    // Its own buddy: a caption such as "E&xit" then shows its underlined letter, and Alt with that
    // letter reaches event() below.
    setBuddy(this);
}

bool THyperLabel::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        emit clicked();
        return true;
    }
    return HyperLabelBase::event(event);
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
