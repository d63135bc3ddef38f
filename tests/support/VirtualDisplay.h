#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace cardrel {

// A private X server (Xvfb) for a test that runs the real program with real input, typed through
// xdotool. Nothing reaches the user's own display.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // False, with error() telling why, when Xvfb cannot be started.
    bool start();
    QString error() const { return m_error; }
    QString display() const { return m_display; }
    // base with DISPLAY set to this server and Qt's X11 platform chosen.
    QProcessEnvironment environment(QProcessEnvironment base) const;

    // Runs xdotool on this display; its first output line (a window id for "search"), or nothing
    // when it fails or takes longer than the time limit.
    std::optional<QString> xdotool(const QStringList &arguments, int timeoutMs = 10000) const;

private:
    QProcess m_server;
    QString m_display;
    QString m_error;
};

} // namespace cardrel
