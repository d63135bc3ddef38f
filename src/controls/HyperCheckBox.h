#pragma once

#include "controls/HoverColorControl.h"

#include <QCheckBox>

namespace cardrel {

using HyperCheckBoxBase = HoverColorControl<QCheckBox, QPalette::WindowText>;

// A check box whose text colour shows whether the pointer is over it.
class HyperCheckBox : public HyperCheckBoxBase {
    Q_OBJECT
    Q_PROPERTY(quint32 ColorLeave READ colorLeave WRITE setColorLeave)
    Q_PROPERTY(quint32 ColorEnter READ colorEnter WRITE setColorEnter)

public:
    explicit HyperCheckBox(QWidget *parent = nullptr);
};

} // namespace cardrel
