/*
 * Turns the tool's arguments into an Invocation, throwing a usage ToolError for any mistake. parse
 * first reads only the tool's own options up to the command word; the rest goes to a second parser
 * that knows only that command's options. invocationOf then names the positional arguments,
 * settles the data file, reads the flags and checks the record texts and number options. A help
 * request gives an Invocation that carries only a topic, empty for the general help.
 */
#include "cli/CommandLine.h"

#include "cli/CommandHelp.h"
#include "cli/RawArgument.h"
#include "cli/ToolCommand.h"
#include "cli/ToolError.h"

#include "core/RecordTable.h"
#include "platform/Paths.h"

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace cardrel::cli {

namespace {

using Command = Invocation::Command;

ToolError usageError(const QString &message)
{
    return ToolError(message.toStdString(), ToolError::Usage);
}

const ToolCommand &commandNamed(const QString &name)
{
    const ToolCommand *command = ToolCommand::named(name);
    if (!command)
        throw usageError(QStringLiteral("Unknown command \"%1\".").arg(name));
    return *command;
}

QString dashed(const QString &option)
{
    return (option.size() == 1 ? "-" : "--") + option;
}

// One wording of the valid range, shared by every message about a record number.
const QString IndexRange = QStringLiteral("records are numbered from 1 to %1").arg(RecordTable::MaxUserRecords);

bool isNegativeNumber(const QString &argument)
{
    // Only a minus and digits: "-1" matches, "-1a" and "--1" do not.
    static const QRegularExpression negative(QStringLiteral("^-[0-9]+$"));
    return negative.match(argument).hasMatch();
}

// The parser's complaint, in the words of this tool where they say more.
ToolError optionError(const QCommandLineParser &parser, const ToolCommand &command, const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    // Arguments after a "--" are positional, so they are left out; with no "--", indexOf gives -1
    // and mid keeps the whole list.
    const QStringList given = arguments.mid(0, arguments.indexOf("--"));
    // "show FILE -1" reads as an option; say what a record number is, and how to pass one anyway.
    if (!unknown.isEmpty() && std::any_of(given.begin(), given.end(), isNegativeNumber)) {
        return usageError(parser.errorText()
            + QStringLiteral(" (%1; an argument that begins with \"-\" and is no "
                             "option goes after \"--\")")
                  .arg(IndexRange));
    }
    // An option that another command knows gets a plainer message than the parser's, with its
    // dashes.
    if (!unknown.isEmpty() && ToolCommand::anyHasOption(unknown.first())) {
        return usageError(
            QStringLiteral("The option %1 does not belong to \"%2\".").arg(dashed(unknown.first()), command.name));
    }
    return usageError(parser.errorText());
}

void checkRepeats(const QCommandLineParser &parser, const ToolCommand &command)
{
    for (const QCommandLineOption &option : command.options) {
        // More than one value for the option means it was given twice, e.g. "--name a --name b".
        if (parser.values(option.names().last()).size() > 1) {
            throw usageError(
                QStringLiteral("The option %1 is given more than once.").arg(dashed(option.names().last())));
        }
    }
}

int recordIndex(const QString &text)
{
    bool ok = false;
    // toInt fails both for text that is no number and for a number beyond int; the pattern tells
    // them apart, so "99999999999" is out of range while "x7" is no record number.
    const int index = text.toInt(&ok);
    if (ok)
        return index;
    static const QRegularExpression wholeNumber(QStringLiteral("^[-+]?[0-9]+$"));
    if (wholeNumber.match(text).hasMatch())
        throw usageError(QStringLiteral("INDEX %1 is out of range: %2.").arg(text, IndexRange));
    throw usageError(QStringLiteral("INDEX must be a record number, not \"%1\": %2.").arg(text, IndexRange));
}

// Whether the option is given, also where the command has no option of that name (which the parser
// would warn about).
bool isSet(const QCommandLineParser &parser, const ToolCommand &command, const QString &option)
{
    // hasOption comes first, so the parser is never asked about a name that this command's parser
    // was not given.
    return command.hasOption(option) && parser.isSet(option);
}

// The option's whole number from lowest to highest, or fallback when it is not given.
int numberOption(const QCommandLineParser &parser, const ToolCommand &command, const QString &option, int fallback,
    int lowest, int highest)
{
    if (!isSet(parser, command, option))
        return fallback;
    bool ok = false;
    const int number = parser.value(option).toInt(&ok);
    // For --timeout 0 with a lowest of 1 the message reads "--timeout must be a whole number from
    // 1 to 3600, not "0"."
    if (!ok || number < lowest || number > highest) {
        throw usageError(QStringLiteral("--%1 must be a whole number from %2 to %3, not \"%4\".")
                             .arg(option)
                             .arg(lowest)
                             .arg(highest)
                             .arg(parser.value(option)));
    }
    return number;
}

// A text the shell gave in another encoding would reach the file with stand-ins for its letters.
// The text itself is not told: it may be a password.
std::string utf8Text(const QString &text, const QString &what)
{
    if (RawArgument::holdsInvalidBytes(text))
        throw usageError(QStringLiteral("The %1 is not valid UTF-8 text; nothing was written.").arg(what));
    return text.toStdString();
}

// The arguments by their names, FILE among them where it is given; the command's usage when their
// number is wrong.
std::map<QString, QString> namedArguments(const QCommandLineParser &parser, const ToolCommand &command)
{
    QStringList names = command.arguments;
    const QStringList positional = parser.positionalArguments();
    // FILE is optional: one positional argument more than the command names is taken as FILE,
    // before the rest; with arguments {INDEX}, "a.dat 3" gives FILE a.dat and INDEX 3, while "3"
    // alone gives INDEX only.
    if (command.takesFile && positional.size() == names.size() + 1)
        names.prepend("FILE");
    if (positional.size() != names.size())
        throw usageError(QString::fromStdString(CommandHelp::usageLine(command)));
    std::map<QString, QString> named;
    for (qsizetype i = 0; i < names.size(); ++i)
        named[names[i]] = positional[i];
    return named;
}

// FILE, else --file FILE, else the file CARDREL_FILE names, else the program's own data file.
void readFile(const QCommandLineParser &parser, const std::map<QString, QString> &arguments, Invocation &invocation)
{
    const auto given = arguments.find("FILE");
    // FILE and --file together are refused instead of one silently winning.
    if (given != arguments.end() && parser.isSet("file"))
        throw usageError(QStringLiteral("FILE is given twice: as an argument and with --file."));
    if (parser.isSet("file") && parser.value("file").isEmpty())
        throw usageError(QStringLiteral("--file needs the name of a data file."));
    if (given != arguments.end() || parser.isSet("file")) {
        invocation.file = RawArgument::encode(given != arguments.end() ? given->second : parser.value("file"));
        return;
    }
    const QByteArray named = qgetenv("CARDREL_FILE");
    // An empty CARDREL_FILE counts as unset, and the program's own data path is used, encoded for
    // the file system; fileFound keeps a note of which fallback was taken.
    invocation.file = named.isEmpty() ? QFile::encodeName(Paths::dataFilePath()).toStdString() : named.toStdString();
    invocation.fileFound = named.isEmpty()
        ? "No FILE was given, so the program's own data file was used; FILE, --file or CARDREL_FILE name another."
        : "No FILE was given, so the file that CARDREL_FILE names was used.";
}

GeneratorOptions generatorOptions(const QCommandLineParser &parser, const ToolCommand &command)
{
    GeneratorOptions options;
    // Absent --length keeps GeneratorOptions' own default; a given one must lie from 1 to the
    // longest password a record holds.
    options.length
        = numberOption(parser, command, "length", options.length, 1, static_cast<int>(PasswordRecord::MaxPassword));
    options.lower = parser.isSet("lower");
    options.upper = parser.isSet("upper");
    options.numeric = parser.isSet("numeric");
    options.special = parser.isSet("special");
    options.excludeSimilar = parser.isSet("exclude-similar");
    return options;
}

bool anyGeneratorOption(const QCommandLineParser &parser)
{
    const QStringList names { "length", "lower", "upper", "numeric", "special", "exclude-similar" };
    return std::any_of(names.begin(), names.end(), [&](const QString &name) { return parser.isSet(name); });
}

Invocation::PasswordSource passwordSource(const QCommandLineParser &parser)
{
    using Source = Invocation::PasswordSource;
    if (parser.isSet("password")) {
        throw usageError(QStringLiteral("--password is not taken: every user of this machine can read a command "
                                        "line, and the shell keeps it in its history. Give -p to type the "
                                        "password (or to read it from standard input after the access password), "
                                        "or -g to generate one."));
    }
    if (parser.isSet("password-prompt") && parser.isSet("generate"))
        throw usageError(QStringLiteral("Give -p or -g for the record's password, not both."));
    // Generator options without -g are refused, so they never go unused without a word.
    if (anyGeneratorOption(parser) && !parser.isSet("generate"))
        throw usageError(QStringLiteral("The options of the password made go with -g."));
    if (parser.isSet("password-prompt"))
        return Source::Prompt;
    return parser.isSet("generate") ? Source::Generate : Source::None;
}

void readRecordTexts(const QCommandLineParser &parser, Invocation &invocation)
{
    invocation.passwordSource = passwordSource(parser);
    // The password counts as given for either -p or -g; an edit changes only the fields marked
    // here.
    invocation.given = { parser.isSet("name"), parser.isSet("login"),
        invocation.passwordSource != Invocation::PasswordSource::None, parser.isSet("notes") };
    invocation.name = utf8Text(parser.value("name"), QStringLiteral("--name text"));
    invocation.login = utf8Text(parser.value("login"), QStringLiteral("--login text"));
    invocation.notes = utf8Text(parser.value("notes"), QStringLiteral("--notes text"));
    if (invocation.command == Command::Add && invocation.name.empty())
        throw usageError(QStringLiteral("A record needs a name: give --name TEXT."));
    const Invocation::Given &given = invocation.given;
    if (invocation.command == Command::Edit) {
        // An edit must change at least one field, and a given name must not be empty.
        if (!given.name && !given.login && !given.password && !given.notes)
            throw usageError(QStringLiteral("Nothing to change: give --name, --login, -p, -g or --notes."));
        if (given.name && invocation.name.empty())
            throw usageError(QStringLiteral("A record needs a name: --name must not be empty."));
    }
}

void readArguments(const std::map<QString, QString> &arguments, Invocation &invocation)
{
    // The map orders arguments by name, not position; each name is tested on its own, so the order
    // does not matter.
    for (const auto &[name, value] : arguments) {
        if (name == "INDEX")
            invocation.index = recordIndex(value);
        if (name == "CSV")
            invocation.csv = RawArgument::encode(value);
        if (name == "OTHER")
            invocation.other = RawArgument::encode(value);
        // An empty search text is refused before its encoding is checked.
        if (name == "TEXT" && value.isEmpty())
            throw usageError(QStringLiteral("search needs a TEXT to look for."));
        if (name == "TEXT")
            invocation.text = utf8Text(value, QStringLiteral("search TEXT"));
    }
}

// An hour: a password left on the clipboard longer is better copied again.
constexpr int MaxClipSeconds = 3600;

Invocation invocationOf(const QCommandLineParser &parser, const ToolCommand &command)
{
    const std::map<QString, QString> arguments = namedArguments(parser, command);
    Invocation invocation;
    invocation.command = command.command;
    // Commands without FILE leave invocation.file as the Invocation's default.
    if (command.takesFile)
        readFile(parser, arguments, invocation);
    readArguments(arguments, invocation);
    invocation.json = isSet(parser, command, "json");
    invocation.force = isSet(parser, command, "force");
    invocation.resetVerifier = isSet(parser, command, "reset-verifier");
    invocation.sealed = isSet(parser, command, "sealed");
    invocation.yes = isSet(parser, command, "yes");
    invocation.showPassword = isSet(parser, command, "show-password");
    invocation.nameOnly = isSet(parser, command, "name-only");
    invocation.whole = isSet(parser, command, "whole");
    invocation.caseSensitive = isSet(parser, command, "case-sensitive");
    invocation.dryRun = isSet(parser, command, "dry-run");
    if (command.command == Command::Add || command.command == Command::Edit)
        readRecordTexts(parser, invocation);
    // Generator options are read only for commands that offer --length.
    if (command.hasOption("length"))
        invocation.generator = generatorOptions(parser, command);
    // Commands without --timeout keep the default, since isSet is false for them.
    invocation.timeout = numberOption(parser, command, "timeout", invocation.timeout, 1, MaxClipSeconds);
    return invocation;
}

Invocation helpOf(const QString &command)
{
    Invocation invocation;
    invocation.topic = command.toStdString();
    return invocation;
}

Invocation commandInvocation(const QString &program, const ToolCommand &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions(command.options);
    // QCommandLineParser takes the first element as the program's name, so the program goes in
    // front of the command's arguments.
    if (!parser.parse(QStringList { program } + arguments))
        throw optionError(parser, command, arguments);
    // --help answers before the repeat and argument-count checks, so "show --help" needs no INDEX.
    if (parser.isSet("help"))
        return helpOf(command.name);
    checkRepeats(parser, command);
    return invocationOf(parser, command);
}

Invocation helpInvocation(const QStringList &arguments)
{
    // help takes at most one command; an unknown one throws through commandNamed.
    if (arguments.size() > 1)
        throw usageError(QStringLiteral("Usage: cardrel-tool help [COMMAND]"));
    return arguments.isEmpty() ? helpOf({}) : helpOf(commandNamed(arguments.first()).name);
}

} // namespace

Invocation CommandLine::parse(const QStringList &arguments)
{
    // Only the tool's own options come before the command; everything after it is the command's.
    QCommandLineParser parser;
    // From the command word on, options are kept as positional arguments, for the command's own
    // parser to read.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addOptions(ToolCommand::toolOptions());
    if (!parser.parse(arguments))
        throw usageError(parser.errorText());
    if (parser.isSet("help"))
        return helpOf({});
    if (parser.isSet("version")) {
        Invocation version;
        version.command = Command::Version;
        return version;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw usageError(QStringLiteral("No command given."));
    // "help" is handled here, not as one of ToolCommand's commands.
    if (positional.first() == "help")
        return helpInvocation(positional.mid(1));
    return commandInvocation(arguments.first(), commandNamed(positional.first()), positional.mid(1));
}

std::string CommandLine::helpHint(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addOptions(ToolCommand::toolOptions());
    // A command line that does not parse still gets the general hint instead of an error.
    const QStringList positional = parser.parse(arguments) ? parser.positionalArguments() : QStringList();
    const ToolCommand *command = positional.isEmpty() ? nullptr : ToolCommand::named(positional.first());
    if (!command)
        return "Try \"cardrel-tool --help\" for more information.\n";
    return "Try \"cardrel-tool help " + command->name.toStdString() + "\" for its usage and options.\n";
}

std::string CommandLine::usage(const std::string &command)
{
    if (command.empty())
        return CommandHelp::general();
    // An empty name gives the general help; an unknown one throws a usage error.
    return CommandHelp::of(commandNamed(QString::fromStdString(command)));
}

} // namespace cardrel::cli
