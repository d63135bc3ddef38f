#pragma once

#include "support/PrivateSystemBus.h"
#include "support/VirtualDisplay.h"

#include <QJsonArray>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace cardrel {

// Runs a copy of the real program from a temporary folder on a private X server and works it the way
// a user would, through xdotool; the tool reads the data file it leaves. Test macros report failures.
class ProgramDriver {
public:
    // The main window's form, under src.
    static inline const QString MainForm = QStringLiteral("mainwindow/MainWindow.ui");

    // False, with error() telling why, when the folder, the copy or the X server cannot be made.
    bool setUp(const QString &program, const QString &tool);
    QString error() const { return m_error; }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    QString dataFile() const { return filePath(QStringLiteral("Cardrel.dat")); }
    VirtualDisplay &display() { return m_display; }
    // What the program is started with: the display, the folder's settings, and no system bus but
    // the private one given to useSystemBus.
    QProcessEnvironment environment() const;
    // The program meets `bus` as its system bus from now on; `bus` outlives the driver's runs.
    void useSystemBus(const PrivateSystemBus &bus) { m_systemBus = &bus; }

    void start(QProcess &program, const QProcessEnvironment &environment);
    // A real notification area on the display (trayer), running while `area` lives.
    void startNotificationArea(QProcess &area);
    // A real window manager on the display (openbox), running while `manager` lives. Windows then
    // have frames, so the main window no longer lies at MainWindow.
    void startWindowManager(QProcess &manager);
    // Ends a helper started above and waits for it.
    static void stop(QProcess &helper);
    // Presses Enter in the error box that must appear now, and waits until it has gone.
    void dismissErrorBox();
    // Types the password into the login and waits for the main window; its window id.
    std::optional<QString> logIn(QProcess &program, const QString &password);
    // Waits for a shown window of that name (a regular expression); its id.
    std::optional<QString> waitForWindow(const QString &namePattern, int timeoutMs = 30000);
    // Waits for the first shown window of the program; its id.
    std::optional<QString> waitForWindowOf(const QProcess &program, int timeoutMs = 60000);
    // Waits for a shown window of the program other than `known` (a dropped-down panel); its id.
    std::optional<QString> waitForAnotherWindowOf(const QProcess &program, const QString &known, int timeoutMs = 30000);
    // Waits for another shown window of that name than `previous`; its id.
    std::optional<QString> waitForAnotherWindow(
        const QString &namePattern, const QString &previous, int timeoutMs = 30000);
    // How many windows the program shows now (its main window, a dropped-down panel, a menu…).
    int shownWindowsOf(const QProcess &program) const;
    // Whether a window of that name is shown now; a test failure when the display cannot tell.
    bool windowShown(const QString &namePattern) const;
    // Waits until no window of that name is shown; false when one still is after the time-out.
    bool waitUntilGone(const QString &namePattern, int timeoutMs = 30000) const;
    // Where the first shown window of that name lies on the screen.
    std::optional<QRect> windowGeometry(const QString &namePattern) const;
    // Waits until the program's icon is shown in the notification area; where it lies.
    std::optional<QRect> waitForNotificationIcon(int timeoutMs = 30000) const;
    // Waits until `condition` holds, keeping the test's events flowing; false when it still does not
    // after the time-out.
    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 30000);
    // `what`, with what the desktop tools last reported, for a failure message.
    QByteArray failure(const char *what) const;
    // Clicks `clicks` times with a mouse button (1 left, 3 right) at a point of the screen.
    void clickAt(QPoint point, int clicks = 1, int button = 1);
    // Where a widget of one of the program's forms lies on the screen, shown in `window`: the form's
    // file under src and the widget's name there. A test failure when the form or the window cannot
    // tell.
    std::optional<QRect> widgetRect(const QString &window, const QString &form, const QString &name) const;
    // Clicks the middle of that widget.
    void clickWidget(const QString &window, const QString &form, const QString &name, int clicks = 1, int button = 1);
    // Clicks the middle of a widget of the shown main window.
    void clickInMainWindow(const QString &name);
    // Where the middle of the first row of a result list of that form lies on the screen.
    std::optional<QPoint> firstRowOf(const QString &window, const QString &form, const QString &list) const;
    void type(const QString &text);
    void key(const QString &keys);
    void focus(const QString &window);
    // Where a window lies on the screen, its frame left out.
    std::optional<QRect> geometryOf(const QString &window) const;
    // Asks the window manager to bring the window back and to the front, as its task list does.
    void activate(const QString &window);
    void endWithZero(QProcess &program);
    // The data file's records as the tool lists them in JSON; empty when it cannot read them.
    QJsonArray listedRecords(const QString &password) const;

private:
    bool xdotool(const QStringList &arguments) const { return m_display.xdotool(arguments).has_value(); }
    QList<QRect> shownGeometries(const QStringList &criteria) const;
    QStringList shownWindowIdsOf(const QProcess &program) const;

    QTemporaryDir m_folder;
    VirtualDisplay m_display;
    const PrivateSystemBus *m_systemBus = nullptr;
    QString m_program;
    QString m_tool;
    QString m_error;
};

} // namespace cardrel
