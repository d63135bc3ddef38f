/*
 * Constructs a HyperTextBox; the hover-colour base restores its hand cursor after read-only
 * changes.
 */
#include "controls/HyperTextBox.h"

namespace cardrel {

HyperTextBox::HyperTextBox(QWidget *parent)
    : HyperTextBoxBase(parent)
{
}

} // namespace cardrel
