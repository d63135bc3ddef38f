/*
 * Constructs a HyperCheckBox; its hover-colour base sets the pointing-hand cursor.
 */
#include "controls/HyperCheckBox.h"

namespace cardrel {

HyperCheckBox::HyperCheckBox(QWidget *parent)
    : HyperCheckBoxBase(parent)
{
}

} // namespace cardrel
