/*
 * Appends each restart message to a list instead of restarting.
 */
#include "support/FakeRestartService.h"

namespace cardrel {

void FakeRestartService::requestRestart(const QString &message)
{
    m_requests.append(message);
}

} // namespace cardrel
