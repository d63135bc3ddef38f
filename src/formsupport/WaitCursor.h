#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

namespace cardrel {

// The busy cursor over every window of the program while a slow step runs in the event loop's
// thread, such as the key derivation of a sealed file; shown before the step starts.
class WaitCursor {
public:
    WaitCursor()
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace cardrel
