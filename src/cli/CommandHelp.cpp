/*
 * Composes the help texts: the general page lists each command's synopsis with its summary, then
 * the tool's own options and notes, and a command's page gives its usage line, summary, details,
 * options and, where it takes one, the rule for FILE. All line breaking goes through wrapped, to
 * 79 columns, with summaries starting at column 24 and option descriptions four columns past the
 * widest option names.
 */
#include "cli/CommandHelp.h"

#include "cli/ToolCommand.h"

#include <QStringList>

#include <algorithm>

namespace cardrel::cli {

namespace {

constexpr qsizetype LineWidth = 79;
constexpr qsizetype SynopsisWidth = 24;

// The text broken into lines of at most LineWidth, each after `indent` blanks; the first line
// continues what is already `taken` wide, or starts below it where that leaves no room.
QString wrapped(const QString &text, qsizetype indent, qsizetype taken)
{
    QString result;
    qsizetype column = taken;
    // A first part already as wide as the indent pushes the text to the next line: with taken 26
    // and indent 24 the text starts below, at column 24.
    if (taken > 0 && taken >= indent) {
        result += '\n';
        column = 0;
    }
    bool lineStarts = true;
    for (const QString &word : text.split(' ', Qt::SkipEmptyParts)) {
        // A word that would pass column 79 goes to a new line; a word is never broken, so one
        // longer than the room left after the indent still stands alone past the width.
        if (!lineStarts && column + 1 + word.size() > LineWidth) {
            result += '\n';
            column = 0;
            lineStarts = true;
        }
        // On the first line this pads from what is taken to the indent, e.g. taken 10 and indent
        // 24 give 14 blanks; after a break column is 0, so the whole indent.
        result += lineStarts ? QString(indent - column, ' ') : QStringLiteral(" ");
        column = lineStarts ? indent : column + 1;
        lineStarts = false;
        result += word;
        column += word.size();
    }
    return result + '\n';
}

// "-s, --show-password" or "    --json", with the value the option takes.
QString optionNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? "-" : "--") + name;
    // Four blanks stand in for the "-x, " of a short name, so long names line up whether or not an
    // option has one.
    QString text = (names.size() == 1 ? "    " : "") + names.join(", ");
    return option.valueName().isEmpty() ? text : text + ' ' + option.valueName();
}

QString optionList(QList<QCommandLineOption> options)
{
    options.removeIf(
        [](const QCommandLineOption &option) { return option.flags().testFlag(QCommandLineOption::HiddenFromHelp); });
    // The widest names set one column for every description: two leading blanks plus two of gap
    // give width + 4.
    qsizetype width = 0;
    for (const QCommandLineOption &option : options)
        width = std::max(width, optionNames(option).size());
    QString text;
    for (const QCommandLineOption &option : options) {
        const QString names = "  " + optionNames(option);
        text += names + wrapped(option.description(), width + 4, names.size());
    }
    return text;
}

const QString FileRule = "FILE is the data file. Where it is not given, --file FILE names it, else the "
                         "environment variable CARDREL_FILE, else it is the file that the program Cardrel "
                         "itself opens for this user.";

} // namespace

std::string CommandHelp::general()
{
    QString text = "Usage: cardrel-tool COMMAND [ARGUMENTS] [OPTIONS]\n"
                   "Reads and writes a Cardrel data file (Cardrel.dat) from the command line.\n\n"
                   "Commands:\n";
    for (const ToolCommand &command : ToolCommand::all()) {
        const QString synopsis = "  " + command.synopsis();
        text += synopsis + wrapped(command.summary, SynopsisWidth, synopsis.size());
    }
    // 16 is the width of "  help [COMMAND]", two blanks and fourteen characters.
    text += "  help [COMMAND]" + wrapped("Show the usage and options of one command.", SynopsisWidth, 16);
    text += "\nRun \"cardrel-tool help COMMAND\" (or COMMAND --help) for a command's options.\n\n";
    // Taken 0 and indent 0 start the text at once at the left margin, with no leading break.
    text += wrapped(FileRule, 0, 0) + '\n';
    text += optionList(ToolCommand::toolOptions());
    text += '\n'
        + wrapped("The access password is asked for without echo when standard input is a terminal; otherwise "
                  "it is the first line of standard input. Writing commands wait a few seconds for a file that "
                  "another writer holds, then give up. Texts are UTF-8; the data file keeps Windows-1252, so "
                  "other characters are refused.",
            0, 0);
    text += '\n' + wrapped("Exit status: 0 on success, 1 when the command failed, 2 for a command line error.", 0, 0);
    return text.toStdString();
}

std::string CommandHelp::of(const ToolCommand &command)
{
    QString text = QString::fromStdString(usageLine(command)) + '\n' + command.summary + '\n';
    if (!command.details.isEmpty())
        text += '\n' + wrapped(command.details, 0, 0);
    text += "\nOptions:\n" + optionList(command.options);
    if (command.takesFile)
        text += '\n' + wrapped(FileRule, 0, 0);
    return text.toStdString();
}

std::string CommandHelp::usageLine(const ToolCommand &command)
{
    return ("Usage: cardrel-tool " + command.synopsis() + " [OPTIONS]").toStdString();
}

} // namespace cardrel::cli
