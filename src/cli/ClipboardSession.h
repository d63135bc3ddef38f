#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <memory>

class QGuiApplication;

namespace cardrel::cli {

// The desktop's clipboard holding one password for a while. The tool is no graphical program: the
// application object that the clipboard needs is made here, for clip alone.
class ClipboardSession {
public:
    // Throws ToolError when the environment names no display: made without one, the application
    // object would end the process.
    static void requireDisplay();

    // Connects to the display. Throws ToolError when it cannot be reached.
    ClipboardSession();
    // Clears the clipboard if it still holds the copied text.
    ~ClipboardSession();
    ClipboardSession(const ClipboardSession &) = delete;
    ClipboardSession &operator=(const ClipboardSession &) = delete;

    // Throws ToolError when the display did not take the text.
    void copy(const QString &text);
    // Serves the text to whoever pastes it for the time given, or until an interrupt, hang-up or
    // termination signal; then clears the clipboard if it still holds the text.
    void waitAndClear(std::chrono::seconds time);

private:
    void clearIfHeld();

    // QGuiApplication keeps the argument count and vector it was made with for its whole life.
    int m_argc = 3;
    QByteArray m_program = "cardrel-tool";
    QByteArray m_platformOption = "-platform";
    QByteArray m_platforms;
    std::array<char *, 4> m_argv {};
    std::unique_ptr<QGuiApplication> m_application;
    QString m_text;
};

} // namespace cardrel::cli
