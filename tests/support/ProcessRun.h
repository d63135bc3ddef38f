#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cardrel {

// What a program run to its end left.
struct ProcessRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` with `input` as its standard input until it ends, `prepare` setting the process up
// before it starts; exit code -1, with what it wrote to its error stream, when it crashed or did not
// end within a minute.
ProcessRun runProcess(const QString &program, const QStringList &arguments, const QByteArray &input,
    const std::function<void(QProcess &)> &prepare = {});

// What the clipboard of the display in `environment` holds as `target` (xclip reads it); none when
// no one owns it or xclip fails.
std::optional<QString> clipboardText(
    const QProcessEnvironment &environment, const QString &target = QStringLiteral("UTF8_STRING"));

} // namespace cardrel
