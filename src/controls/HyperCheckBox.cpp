#include "controls/HyperCheckBox.h"

namespace cardrel {

THyperCheckBox::THyperCheckBox(QWidget *parent)
    : HyperCheckBoxBase(parent)
{
}

} // namespace cardrel
