#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

namespace cardrel {
class EndSignals;
}

namespace cardrel::cliphelper {

// The desktop's clipboard holding one password for a while. Made in the helper's graphical
// application, which must exist first.
class ClipboardSession {
public:
    // Throws std::runtime_error when the application runs on no desktop display.
    ClipboardSession();
    // Clears the clipboard if it still holds the copied text.
    ~ClipboardSession();
    ClipboardSession(const ClipboardSession &) = delete;
    ClipboardSession &operator=(const ClipboardSession &) = delete;

    // Throws std::runtime_error when the display did not take the text.
    void copy(const QString &text);
    // Serves the text to whoever pastes it for the time given, or until one of the end signals
    // comes; then clears the clipboard if it still holds the text.
    void waitAndClear(std::chrono::seconds time, const EndSignals &endSignals);

    // The platforms for the graphical application to try, in order: the display that DISPLAY or
    // WAYLAND_DISPLAY names, then one without a display, so that a display that cannot be reached
    // gives a message instead of ending the process.
    static QByteArray platforms();

private:
    void clearIfHeld();

    QString m_text;
};

} // namespace cardrel::cliphelper
