/*
 * Describes every command the tool knows: its name, its Command value, whether it works on a data
 * file, its positional arguments, its help texts and its own options. commands() builds the table
 * from shared helpers. fileCommand adds --file and --help to every command on a data file, and
 * recordOptions and generatorOptions give add, edit and generate the same option sets. all()
 * builds the table once and keeps it. named, hasOption and anyHasOption search it, and synopsis
 * writes a command's usage line. Options are per command, so -s is show-password for show but
 * special for generate, add and edit.
 */
#include "cli/ToolCommand.h"

#include <algorithm>

namespace cardrel::cli {

namespace {

using Command = Invocation::Command;
using Options = QList<QCommandLineOption>;

// An empty valueName makes a flag; a non-empty one, such as "FILE" or "N", makes an option that
// takes a value and names it in the help.
QCommandLineOption option(const QStringList &names, const QString &help, const QString &valueName = {})
{
    return QCommandLineOption(names, help, valueName);
}

// Shared by every command, and by toolOptions as the tool-wide --help.
const QCommandLineOption Help = option({ "h", "help" }, "Show this help.");
// Added only to commands on a data file, through fileCommand; generate does not have it.
const QCommandLineOption File = option({ "file" }, "The data file, when FILE is not given.", "FILE");

// Each command gives --json its own help text, saying what the JSON holds for that command.
QCommandLineOption json(const QString &help)
{
    return option({ "json" }, help);
}

// --password TEXT is known only to be refused, with the options to use instead.
QCommandLineOption refusedPassword()
{
    // Given the value name TEXT so that "--password secret" is parsed as one option with its
    // value, and the secret is not taken as a positional argument; the empty help and
    // HiddenFromHelp keep it out of every listing.
    QCommandLineOption password(QStringList { "password" }, QString(), "TEXT");
    password.setFlags(QCommandLineOption::HiddenFromHelp);
    return password;
}

Options generatorOptions()
{
    // Listed in this order in the help of generate, add and edit. The ranges in the help texts are
    // only text here.
    return {
        option({ "L", "length" }, "The number of characters (20; 1 to 100).", "N"),
        option({ "l", "lower" }, "Use lower-case letters a to z."),
        option({ "U", "upper" }, "Use capitals A to Z."),
        option({ "n", "numeric" }, "Use digits 0 to 9."),
        option({ "s", "special" }, "Use other signs, such as ! % and ~."),
        option(
            { "exclude-similar" }, "Leave out characters that are easily taken for one another, such as l, 1 and I."),
    };
}

Options recordOptions()
{
    // The record fields first, then -p and -g, then the hidden --password, then the generator
    // options, so that add -g -L 30 takes the length for the password it makes.
    return Options {
        option({ "name" }, "The record's name.", "TEXT"),
        option({ "login" }, "The record's login.", "TEXT"),
        option({ "notes" }, "The record's notes.", "TEXT"),
        option({ "p", "password-prompt" },
            "Read the record's password: typed twice without echo on a terminal, else the next line of "
            "standard input after the access password."),
        option({ "g", "generate" }, "Generate the record's password, as generate does, with its options."),
        refusedPassword(),
    }
    + generatorOptions();
}

ToolCommand fileCommand(const QString &name, Command command, const QStringList &arguments, const QString &summary,
    const QString &details, const Options &options = {})
{
    // Aggregate initialisation in ToolCommand's field order, with takesFile true; --file and
    // --help always come after the command's own options.
    return { name, command, true, arguments, summary, details, options + Options { File, Help } };
}

std::vector<ToolCommand> commands()
{
    // Appended to the details of add and edit, and used alone as the details of generate.
    const QString generatorClasses = "Without -l, -U, -n or -s all four kinds of character are used; each kind "
                                     "used appears at least once.";
    // The order here is the order of all(), and so the order named searches in.
    return {
        fileCommand("create", Command::Create, {}, "Write a new data file that holds no records yet.",
            "An existing file is replaced only with --force. The new access password is typed twice on a "
            "terminal; otherwise it is the first line of standard input.",
            { option({ "force" }, "Replace an existing file."),
                option({ "sealed" }, "Seal the new file with strong encryption at once.") }),
        fileCommand("list", Command::List, {}, "List the records: index, name and login.", {},
            { json("Every field of every record as a JSON array, passwords included.") }),
        fileCommand("show", Command::Show, { "INDEX" }, "Print the fields of one record.", {},
            { option({ "s", "show-password" }, "Print the password itself instead of PROTECTED."),
                json("The record as a JSON object.") }),
        fileCommand("add", Command::Add, {}, "Add a record at the end of the file.",
            "The record's password never goes on the command line: -p reads it, -g makes it. " + generatorClasses,
            recordOptions()),
        fileCommand("edit", Command::Edit, { "INDEX" }, "Change the given fields of one record.",
            "The record's password never goes on the command line: -p reads it, -g makes it. " + generatorClasses,
            recordOptions()),
        fileCommand("rm", Command::Remove, { "INDEX" }, "Remove one record; the records after it move up one.", {}),
        fileCommand("search", Command::Search, { "TEXT" }, "List the records whose name, login or notes hold TEXT.",
            "Every letter matches its capital, \u00e9 as \u00c9, unless --case-sensitive is given. When no record "
            "matches, \"No records match.\" goes to standard error and the exit status is 1.",
            { option({ "name-only" }, "Leave the notes out: look in names and logins only."),
                option({ "whole" }, "Match only a whole name, login or notes."),
                option({ "case-sensitive" }, "Tell letters from their capitals."),
                json("The records found as a JSON array, passwords included.") }),
        fileCommand("passwd", Command::Passwd, {}, "Change the access password.",
            "The current password is read first, then the new one (from the next line of standard input "
            "when it is no terminal). --reset-verifier stores a new check of the whole access password, for "
            "a file whose check no longer matches it (its first nine characters must still open the file); "
            "it reads only the password, typed twice on a terminal. On a file with no check of the whole "
            "password, both first show the names of its first records as the password reads them and ask "
            "whether they look right; --yes skips the question, which only a terminal can answer.",
            { option({ "reset-verifier" }, "Make the stored check of the whole password match this password."),
                option({ "yes" }, "Take the access password as right without showing record names.") }),
        fileCommand("export", Command::Export, {}, "Print every record as CSV (name,login,password,notes).", {}),
        fileCommand("import", Command::Import, { "CSV" }, "Add the records of a CSV file.",
            "The CSV may be exported by KeePassXC, Bitwarden, Chrome, Firefox or export; its columns are known "
            "by their common header names; any other column goes into the notes as \"Column: value\" lines. "
            "Every row that does not fit is told, and then nothing is imported.",
            { option({ "dry-run" }, "Only show where each column goes and list the records; write nothing.") }),
        fileCommand("merge", Command::Merge, { "OTHER" }, "Add the records of another copy that the file lacks.",
            "OTHER may be the conflict copy a synchronised folder makes. Records equal in all four fields are "
            "one. A record of OTHER with the name and login of one in FILE but another password or other notes "
            "is added beside it, its notes headed by the line \"Merged from OTHER on DATE\". Nothing is written "
            "when the records do not fit or a heading leaves notes too long. OTHER is only read; FILE keeps its "
            "form, sealed or not. OTHER is opened with FILE's access password when that opens it; otherwise "
            "OTHER's own is asked for, naming OTHER, without echo on a terminal, else it is the next line of "
            "standard input.",
            { option({ "dry-run" }, "Only tell what would be added; write nothing.") }),
        { "generate", Command::Generate, false, {}, "Print a random password.", generatorClasses,
            generatorOptions() + Options { Help } },
        fileCommand("clip", Command::Clip, { "INDEX" }, "Copy one record's password to the clipboard.",
            "The clipboard is cleared after the timeout unless something else was copied meanwhile. Needs a "
            "graphical display.",
            { option({ "timeout" }, "Seconds before the clipboard is cleared (10; 1 to 3600).", "SECONDS") }),
        fileCommand("seal", Command::Seal, {}, "Seal the data file with strong encryption.",
            "The whole file is enciphered under a key that takes about half a second to derive from the "
            "access password, so that a stolen copy cannot be broken by trying passwords quickly. Every "
            "command opens a sealed file as an ordinary one."),
        fileCommand("unseal", Command::Unseal, {}, "Write the data file ordinary again.",
            "For a reader that does not know sealed files. This gives up the protection of a stolen copy; "
            "after the password, a terminal is asked to type \"yes\", and without a terminal --yes is needed.",
            { option({ "yes" }, "Unseal without asking.") }),
        fileCommand("info", Command::Info, {}, "Tell whether the file is sealed and what its key costs.",
            "Needs no password.", { json("Tell it as a JSON object.") }),
    };
}

} // namespace

QString ToolCommand::synopsis() const
{
    // Example: show, with takesFile true and arguments {"INDEX"}, gives "show [FILE] INDEX";
    // generate, with takesFile false and no arguments, gives "generate".
    return (QStringList { name } + (takesFile ? QStringList { "[FILE]" } : QStringList()) + arguments).join(' ');
}

const std::vector<ToolCommand> &ToolCommand::all()
{
    // Built on the first call, with C++ initialising a function-local static only once, and never
    // changed afterwards, so references into it and pointers returned by named stay valid until
    // the program ends.
    static const std::vector<ToolCommand> list = commands();
    return list;
}

const ToolCommand *ToolCommand::named(const QString &name)
{
    // A linear search with an exact, case-sensitive comparison; the first command with that name
    // wins.
    const auto found = std::find_if(all().begin(), all().end(), [&](const ToolCommand &c) { return c.name == name; });
    // Null for an unknown name; otherwise a pointer into the table kept by all().
    return found == all().end() ? nullptr : &*found;
}

QList<QCommandLineOption> ToolCommand::toolOptions()
{
    // --version exists only here, before any command, and no command lists it among its options.
    return { Help, option({ "version" }, "Print the version.") };
}

bool ToolCommand::hasOption(const QString &option) const
{
    // names() holds every alias of an option, so both "s" and "show-password" match show; the
    // hidden --password also counts, so "password" matches add and edit.
    return std::any_of(options.begin(), options.end(),
        [&](const QCommandLineOption &known) { return known.names().contains(option); });
}

bool ToolCommand::anyHasOption(const QString &option)
{
    // Example: "json" is true through list, show, search and info; "version" is false, because it
    // is only a tool option.
    return std::any_of(
        all().begin(), all().end(), [&](const ToolCommand &command) { return command.hasOption(option); });
}

} // namespace cardrel::cli
