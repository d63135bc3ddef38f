#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

namespace cardrel {

// The running copy of the program that works on a data file, as a later start meets it: the later start
// asks it to come to the front instead of opening the file a second time. They meet at a socket in
// the folder for this user's sockets (see RuntimeFolder), which no other user may enter.
class RunningInstance : public QObject {
    Q_OBJECT

public:
    // One name per user and data file.
    static QString serverName(const std::string &dataFilePath);
    static QString socketPath(const QString &socketFolder, const std::string &dataFilePath);
    // Asks the copy that works on the file to show its window; true when it answered.
    static bool bringToFront(const QString &socketFolder, const std::string &dataFilePath);

    // Answers later starts on the file, running `show` for each.
    RunningInstance(const QString &socketFolder, const std::string &dataFilePath, std::function<void()> show);

private:
    QLocalServer m_server;
    std::function<void()> m_show;
};

} // namespace cardrel
