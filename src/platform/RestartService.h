#pragma once

#include <QString>

namespace cardrel {

// Asks the system for an immediate forced restart of this machine. Whether it is granted is
// not reported: the caller ends itself afterwards either way.
class RestartService {
public:
    virtual ~RestartService() = default;
    virtual void requestRestart(const QString &message) = 0;

    // The program-wide instance; tests install a recording fake with setInstance().
    static RestartService &instance();
    static void setInstance(RestartService *service);
};

// org.freedesktop.login1.Manager.Reboot on the system bus.
class LogindRestartService final : public RestartService {
public:
    void requestRestart(const QString &message) override;
};

} // namespace cardrel
