#include "FakeLinkOpener.h"

namespace cardrel {

FakeLinkOpener::FakeLinkOpener()
{
    LinkOpener::setInstance(this);
}

FakeLinkOpener::~FakeLinkOpener()
{
    LinkOpener::setInstance(nullptr);
}

void FakeLinkOpener::open(const QString &target)
{
    m_opened.append(target);
}

} // namespace cardrel
