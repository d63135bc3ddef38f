#pragma once

#include "controls/HoverColorControl.h"
#include "controls/LabelClick.h"

#include <QLabel>

namespace cardrel {

using HyperLabelBase = HoverColorControl<QLabel, QPalette::WindowText>;

// A label whose text colour shows whether the pointer is over it. The forms use it as a text command,
// so it reports clicks, and Alt with the underlined letter of its caption clicks it too.
class HyperLabel : public HyperLabelBase {
    Q_OBJECT
    Q_PROPERTY(quint32 ColorLeave READ colorLeave WRITE setColorLeave)
    Q_PROPERTY(quint32 ColorEnter READ colorEnter WRITE setColorEnter)

public:
    explicit HyperLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    LabelClick m_click;
};

} // namespace cardrel
