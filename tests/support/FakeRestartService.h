#pragma once

#include "platform/RestartService.h"
#include "support/Installed.h"

#include <QStringList>

namespace cardrel {

// Records each restart request instead of making it. Installs itself as the program-wide service
// for its lifetime.
class FakeRestartService final : public Installed<RestartService> {
public:
    void requestRestart(const QString &message) override;
    // The message of every request, in order.
    const QStringList &requests() const { return m_requests; }

private:
    QStringList m_requests;
};

} // namespace cardrel
