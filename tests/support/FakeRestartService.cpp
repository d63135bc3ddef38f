#include "FakeRestartService.h"

namespace cardrel {

FakeRestartService::FakeRestartService()
{
    RestartService::setInstance(this);
}

FakeRestartService::~FakeRestartService()
{
    RestartService::setInstance(nullptr);
}

void FakeRestartService::requestRestart(const QString &message)
{
    m_requests.append(message);
}

} // namespace cardrel
