#include "controls/HyperTextBox.h"

namespace cardrel {

THyperTextBox::THyperTextBox(QWidget *parent)
    : HyperTextBoxBase(parent)
{
}

} // namespace cardrel
