#include "cli/CommandLine.h"

#include "cli/RawArgument.h"
#include "cli/ToolError.h"

#include "core/RecordTable.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace cardrel::cli {

namespace {

using Command = Invocation::Command;

struct Verb {
    const char *name;
    Command command;
    const char *arguments;
    QStringList options;
};

const QStringList TextOptions = { "name", "login", "password", "notes" };
const QStringList ClassOptions = { "lower", "upper", "numeric", "special", "exclude-similar" };
const QStringList AllOptions = QStringList { "json", "force", "reset-verifier", "whole", "case-sensitive", "length",
    "timeout", "dry-run", "sealed", "yes", "show-password", "name-only" }
    + TextOptions + ClassOptions;

const std::array<Verb, 15> Verbs = { {
    { "create", Command::Create, "FILE", { "force", "sealed" } },
    { "list", Command::List, "FILE", { "json" } },
    { "show", Command::Show, "FILE INDEX", { "show-password", "json" } },
    { "add", Command::Add, "FILE", TextOptions },
    { "passwd", Command::Passwd, "FILE", { "reset-verifier", "yes" } },
    { "export", Command::Export, "FILE", {} },
    { "edit", Command::Edit, "FILE INDEX", TextOptions },
    { "rm", Command::Remove, "FILE INDEX", {} },
    { "search", Command::Search, "FILE TEXT", { "whole", "case-sensitive", "json", "name-only" } },
    { "generate", Command::Generate, "", QStringList { "length" } + ClassOptions },
    { "clip", Command::Clip, "FILE INDEX", { "timeout" } },
    { "import", Command::Import, "FILE CSV", { "dry-run" } },
    { "seal", Command::Seal, "FILE", {} },
    { "unseal", Command::Unseal, "FILE", { "yes" } },
    { "info", Command::Info, "FILE", { "json" } },
} };

ToolError usageError(const QString &message)
{
    return ToolError(message.toStdString(), ToolError::Usage);
}

const Verb &verbNamed(const QString &name)
{
    const auto found = std::find_if(Verbs.begin(), Verbs.end(), [&](const Verb &verb) { return name == verb.name; });
    if (found == Verbs.end())
        throw usageError(QStringLiteral("Unknown command \"%1\".").arg(name));
    return *found;
}

void addOptions(QCommandLineParser &parser)
{
    parser.addHelpOption();
    parser.addOption({ "json", "List as a JSON array." });
    parser.addOption({ "force", "Replace an existing file." });
    parser.addOption({ "reset-verifier", "Make the stored check of the whole password match this password." });
    parser.addOption({ "yes", "passwd: take the access password as right; unseal: unseal without asking." });
    for (const QString &option : TextOptions)
        parser.addOption({ option, "The record's " + option + '.', "TEXT" });
    parser.addOption({ "whole", "Match whole names and logins only." });
    parser.addOption({ "case-sensitive", "Tell a to z from A to Z." });
    parser.addOption({ "length", "The number of characters.", "N" });
    for (const QString &option : ClassOptions)
        parser.addOption({ option, "Character class." });
    parser.addOption({ "show-password", "Print the password." });
    parser.addOption({ "name-only", "Search names and logins only." });
    parser.addOption({ "timeout", "Seconds before the clipboard is cleared.", "SECONDS" });
    parser.addOption({ "dry-run", "Only show what would be imported." });
    parser.addOption({ "sealed", "Seal the new file with strong encryption." });
}

void checkOptions(const QCommandLineParser &parser, const Verb &verb)
{
    for (const QString &option : AllOptions) {
        if (parser.isSet(option) && !verb.options.contains(option))
            throw usageError(QStringLiteral("The option --%1 does not belong to \"%2\".").arg(option, verb.name));
        if (parser.values(option).size() > 1)
            throw usageError(QStringLiteral("The option --%1 is given more than once.").arg(option));
    }
}

// An hour: a password left on the clipboard longer is better copied again.
constexpr int MaxClipSeconds = 3600;

const QString IndexRange = QStringLiteral("records are numbered from 1 to %1").arg(RecordTable::MaxUserRecords);

int recordIndex(const QString &text)
{
    bool ok = false;
    const int index = text.toInt(&ok);
    if (ok)
        return index;
    static const QRegularExpression wholeNumber(QStringLiteral("^[-+]?[0-9]+$"));
    if (wholeNumber.match(text).hasMatch())
        throw usageError(QStringLiteral("INDEX %1 is out of range: %2.").arg(text, IndexRange));
    throw usageError(QStringLiteral("INDEX must be a record number, not \"%1\": %2.").arg(text, IndexRange));
}

// The option's whole number from lowest to highest, or fallback when it is not given.
int numberOption(const QCommandLineParser &parser, const QString &option, int fallback, int lowest, int highest)
{
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int number = parser.value(option).toInt(&ok);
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

Invocation::Given textsGiven(const QCommandLineParser &parser)
{
    return { parser.isSet("name"), parser.isSet("login"), parser.isSet("password"), parser.isSet("notes") };
}

Invocation invocationOf(const QCommandLineParser &parser, const Verb &verb)
{
    const QStringList positional = parser.positionalArguments();
    const QStringList arguments = QString(verb.arguments).split(' ', Qt::SkipEmptyParts);
    if (positional.size() != arguments.size() + 1)
        throw usageError(QStringLiteral("Usage: cardrel-tool %1 %2").arg(verb.name, verb.arguments).trimmed());
    Invocation invocation;
    invocation.command = verb.command;
    if (!arguments.isEmpty())
        invocation.file = RawArgument::encode(positional[1]);
    invocation.json = parser.isSet("json");
    invocation.force = parser.isSet("force");
    invocation.resetVerifier = parser.isSet("reset-verifier");
    invocation.sealed = parser.isSet("sealed");
    invocation.yes = parser.isSet("yes");
    if (arguments.size() > 1 && arguments[1] == "INDEX")
        invocation.index = recordIndex(positional[2]);
    if (verb.command == Command::Add && parser.value("name").isEmpty())
        throw usageError(QStringLiteral("A record needs a name: give --name TEXT."));
    invocation.given = textsGiven(parser);
    if (verb.command == Command::Edit) {
        const Invocation::Given &given = invocation.given;
        if (!given.name && !given.login && !given.password && !given.notes)
            throw usageError(QStringLiteral("Nothing to change: give --name, --login, --password or --notes."));
        if (given.name && parser.value("name").isEmpty())
            throw usageError(QStringLiteral("A record needs a name: --name must not be empty."));
    }
    if (verb.command == Command::Search) {
        if (positional[2].isEmpty())
            throw usageError(QStringLiteral("search needs a TEXT to look for."));
        invocation.text = utf8Text(positional[2], QStringLiteral("search TEXT"));
    }
    invocation.whole = parser.isSet("whole");
    invocation.nameOnly = parser.isSet("name-only");
    invocation.showPassword = parser.isSet("show-password");
    invocation.generator.lower = parser.isSet("lower");
    invocation.generator.upper = parser.isSet("upper");
    invocation.generator.numeric = parser.isSet("numeric");
    invocation.generator.special = parser.isSet("special");
    invocation.generator.excludeSimilar = parser.isSet("exclude-similar");
    invocation.caseSensitive = parser.isSet("case-sensitive");
    invocation.generator.length
        = numberOption(parser, "length", invocation.generator.length, 1, static_cast<int>(PasswordRecord::MaxPassword));
    invocation.timeout = numberOption(parser, "timeout", invocation.timeout, 1, MaxClipSeconds);
    if (verb.command == Command::Import)
        invocation.csv = RawArgument::encode(positional[2]);
    invocation.dryRun = parser.isSet("dry-run");
    invocation.name = utf8Text(parser.value("name"), QStringLiteral("--name text"));
    invocation.login = utf8Text(parser.value("login"), QStringLiteral("--login text"));
    invocation.password = utf8Text(parser.value("password"), QStringLiteral("--password text"));
    invocation.notes = utf8Text(parser.value("notes"), QStringLiteral("--notes text"));
    return invocation;
}

} // namespace

Invocation CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments)) {
        // "show FILE -1" reads as an option; say what a record number is, and how to pass one anyway.
        throw usageError(parser.errorText()
            + QStringLiteral(" (%1; an argument that begins with \"-\" and is no "
                             "option goes after \"--\")")
                  .arg(IndexRange));
    }
    if (parser.isSet("help"))
        return {};
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw usageError(QStringLiteral("No command given."));
    const Verb &verb = verbNamed(positional.first());
    checkOptions(parser, verb);
    return invocationOf(parser, verb);
}

std::string CommandLine::usage()
{
    return "Usage: cardrel-tool COMMAND FILE [OPTIONS]\n"
           "Reads and writes a Cardrel data file (Cardrel.dat) from the command line.\n"
           "\n"
           "Commands:\n"
           "  create FILE [--force] [--sealed]\n"
           "                            Write a new data file that holds no records yet, with\n"
           "                            --sealed sealed at once. An existing file is replaced\n"
           "                            only with --force.\n"
           "  list FILE [--json]        List the records: index, name and login; with --json\n"
           "                            every field of every record, passwords included.\n"
           "  show FILE INDEX           Print the four fields of one record.\n"
           "  add FILE --name TEXT [--login TEXT] [--password TEXT] [--notes TEXT]\n"
           "                            Add a record at the end of the file.\n"
           "  passwd FILE [--yes]       Change the access password.\n"
           "  passwd FILE --reset-verifier [--yes]\n"
           "                            Store a new check of the whole access password, for a\n"
           "                            file whose check no longer matches it (its first nine\n"
           "                            characters must still open the file).\n"
           "                            On a file with no check of the whole password, both\n"
           "                            first show the names of its first records as the\n"
           "                            password reads them and ask whether they look right;\n"
           "                            --yes skips the question, which only a terminal can\n"
           "                            answer.\n"
           "  export FILE               Print every record as CSV (name,login,password,notes).\n"
           "  import FILE CSV [--dry-run]\n"
           "                            Add the records of a CSV file exported by KeePassXC,\n"
           "                            Bitwarden, Chrome, Firefox or export, its columns known by\n"
           "                            their header names. A row that does not fit stops the whole\n"
           "                            import; --dry-run lists the records and writes nothing.\n"
           "  edit FILE INDEX [--name TEXT] [--login TEXT] [--password TEXT] [--notes TEXT]\n"
           "                            Change the given fields of one record.\n"
           "  rm FILE INDEX             Remove one record; the records after it move up one.\n"
           "  search FILE TEXT [--whole] [--case-sensitive] [--json]\n"
           "                            List the records whose name or login holds TEXT, a to z\n"
           "                            matching A to Z; with --whole only a whole name or login\n"
           "                            matches, with --case-sensitive case counts.\n"
           "  generate [--length N]     Print a random password of N characters (20; 1 to 100).\n"
           "  clip FILE INDEX [--timeout SECONDS]\n"
           "                            Copy one record's password to the clipboard and clear it\n"
           "                            after SECONDS (10; 1 to 3600) unless something else was\n"
           "                            copied meanwhile. Needs a graphical display.\n"
           "  seal FILE                 Seal the data file with strong encryption: the whole file\n"
           "                            enciphered under a key that takes about half a second\n"
           "                            to derive from the access password, so that a stolen\n"
           "                            copy cannot be broken by trying passwords quickly.\n"
           "                            Every command opens a sealed file as an ordinary one.\n"
           "  unseal FILE [--yes]       Write the data file ordinary again, for a reader that\n"
           "                            does not know sealed files. This gives up the protection\n"
           "                            of a stolen copy; it asks first unless --yes is given.\n"
           "  info FILE [--json]        Tell whether the data file is sealed and, if so, what its\n"
           "                            key costs to derive. Needs no password.\n"
           "\n"
           "  -h, --help                Show this help.\n"
           "\n"
           "The access password is asked for without echo when standard input is a terminal;\n"
           "otherwise it is the first line of standard input. create reads the new password the\n"
           "same way; passwd reads the current password and then the new one from the next line;\n"
           "passwd --reset-verifier reads only the password, typed twice on a terminal.\n"
           "unseal reads the password first, then, on a terminal, the typed word \"yes\"; without\n"
           "a terminal it needs --yes.\n"
           "Writing commands wait a few seconds for a file that another writer holds, then give up.\n"
           "Texts are UTF-8; the data file keeps Windows-1252, so other characters are refused.\n"
           "\n"
           "Exit status: 0 on success, 1 when the command failed, 2 for a command line error.\n";
}

} // namespace cardrel::cli
