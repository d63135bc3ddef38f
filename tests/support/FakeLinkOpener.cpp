/*
 * Appends each target to a list instead of opening it.
 */
#include "support/FakeLinkOpener.h"

namespace cardrel {

void FakeLinkOpener::open(const QString &target)
{
    m_opened.append(target);
}

} // namespace cardrel
