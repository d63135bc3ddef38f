#pragma once

#include "controls/ColorValue.h"
#include "controls/FontColor.h"

#include <QEnterEvent>
#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace cardrel {

// What HyperLabel, HyperTextBox and HyperCheckBox add to their plain Qt control: the hand pointer and a
// font colour that follows the pointer. FontRole is the palette colour the control draws its text with.
// Only the pointer switches the colour; focus, typing and clicks belong to the base control untouched.
template <typename Base, QPalette::ColorRole FontRole> class HoverColorControl : public Base {
public:
    explicit HoverColorControl(QWidget *parent = nullptr)
        : Base(parent)
    {
        this->setCursor(Qt::PointingHandCursor);
    }

    ColorValue colorLeave() const { return m_colorLeave; }
    ColorValue colorEnter() const { return m_colorEnter; }

    // Shown at once, pointer over the control or not, so a form that sets it shows it from the start.
    void setColorLeave(ColorValue value)
    {
        m_colorLeave = value;
        setFontColor(value);
    }

    // Shown the next time the pointer enters.
    void setColorEnter(ColorValue value) { m_colorEnter = value; }

    QColor fontColor() const { return cardrel::fontColor(*this, FontRole); }
    void setFontColor(ColorValue colour) { cardrel::setFontColor(*this, FontRole, colour); }

protected:
    void enterEvent(QEnterEvent *) override { setFontColor(m_colorEnter); }
    void leaveEvent(QEvent *) override { setFontColor(m_colorLeave); }

    // A line edit puts its own I-beam or arrow back when it turns read-only or editable.
    void changeEvent(QEvent *event) override
    {
        Base::changeEvent(event);
        if (event->type() == QEvent::ReadOnlyChange)
            this->setCursor(Qt::PointingHandCursor);
    }

private:
    ColorValue m_colorLeave = 0;
    ColorValue m_colorEnter = 0;
};

} // namespace cardrel
