#pragma once

#include "controls/HoverColorControl.h"

#include <QLineEdit>

namespace cardrel {

using HyperTextBoxBase = HoverColorControl<QLineEdit, QPalette::Text>;

// A single-line edit box whose text colour shows whether the pointer is over it.
class HyperTextBox : public HyperTextBoxBase {
    Q_OBJECT
    Q_PROPERTY(quint32 ColorLeave READ colorLeave WRITE setColorLeave)
    Q_PROPERTY(quint32 ColorEnter READ colorEnter WRITE setColorEnter)

public:
    explicit HyperTextBox(QWidget *parent = nullptr);
};

} // namespace cardrel
