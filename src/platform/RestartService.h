#pragma once

#include "platform/ReplaceableService.h"

#include <QString>

namespace cardrel {

class LogindRestartService;

// Asks the system for an immediate forced restart of this machine. Whether it is granted is
// not reported: the caller ends itself afterwards either way.
// The program-wide instance is a LogindRestartService; tests install a recording fake with setInstance().
class RestartService : public ReplaceableService<RestartService, LogindRestartService> {
public:
    virtual ~RestartService() = default;
    virtual void requestRestart(const QString &message) = 0;
};

// org.freedesktop.login1.Manager.Reboot on the system bus.
class LogindRestartService final : public RestartService {
public:
    void requestRestart(const QString &message) override;
};

} // namespace cardrel
