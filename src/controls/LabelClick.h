#pragma once

class QMouseEvent;
class QRect;

namespace cardrel {

// Counts clicks on a label the way desktop controls do: the left button goes down on the label and comes
// up over it. Qt's QLabel has no click of its own.
class LabelClick {
public:
    // Accepts a left press, so the release comes back to the label wherever the pointer goes.
    void press(QMouseEvent *event);
    // True when this release completes a click inside area.
    bool release(const QMouseEvent *event, const QRect &area);

private:
    bool m_pressed = false;
};

} // namespace cardrel
