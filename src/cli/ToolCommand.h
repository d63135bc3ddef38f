#pragma once

#include "cli/Invocation.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <vector>

namespace cardrel::cli {

// One command of the tool as its command line and its help give it: each command has options of
// its own, so a letter may mean one thing to show and another to generate.
struct ToolCommand {
    QString name;
    Invocation::Command command;
    // Whether it works on a data file, given before `arguments` or found without being given.
    bool takesFile;
    // The arguments after FILE, in order ("INDEX", "TEXT", "CSV", "OTHER").
    QStringList arguments;
    QString summary;
    // More about the command than its summary says; empty when there is nothing more.
    QString details;
    // Its options, --help and (for a command with a file) --file among them.
    QList<QCommandLineOption> options;

    // "show [FILE] INDEX".
    QString synopsis() const;
    // Whether it has an option of that name ("json", "s").
    bool hasOption(const QString &option) const;

    static const std::vector<ToolCommand> &all();
    // The command of that name; nothing for a name no command has.
    static const ToolCommand *named(const QString &name);
    // The tool's own options, before any command: --help and --version.
    static QList<QCommandLineOption> toolOptions();
    // Whether any command has an option of that name ("json", "s").
    static bool anyHasOption(const QString &option);
};

} // namespace cardrel::cli
