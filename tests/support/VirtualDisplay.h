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
    // when it fails or takes longer than the time limit, with lastError() telling why.
    std::optional<QString> xdotool(const QStringList &arguments, int timeoutMs = 10000) const;
    // All that xdotool writes, or nothing when it fails, as xdotool() does.
    std::optional<QString> xdotoolOutput(const QStringList &arguments, int timeoutMs = 10000) const;
    // Searches for a window (xdotool's search options) until one is found or the time is up.
    // A failed search, as when a window goes away while xdotool looks at it, is tried again.
    std::optional<QString> findWindow(const QStringList &criteria, int timeoutMs = 30000) const;
    // Whether a window matches now; a failed search is tried again for as long as timeoutMs, and
    // nothing is the answer when it still fails then.
    std::optional<bool> windowMatches(const QStringList &criteria, int timeoutMs = 10000) const;
    // What the last failing xdotool run wrote on its error output, or why it did not finish.
    QString lastError() const { return m_lastError; }

private:
    struct Run {
        bool finished = false;
        int status = -1;
        QString output;
        QString error;
    };
    Run run(const QStringList &arguments, int timeoutMs) const;
    enum class Search { Found, NotFound, Failed };
    Search search(const QStringList &criteria, QString *window) const;

    QProcess m_server;
    QString m_display;
    QString m_error;
    mutable QString m_lastError;
};

} // namespace cardrel
