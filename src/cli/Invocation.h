#pragma once

#include "cli/PasswordGenerator.h"

#include <string>

namespace cardrel::cli {

// What one run of the tool was asked to do, as the command line gives it (UTF-8 texts).
struct Invocation {
    enum class Command {
        Help,
        Create,
        List,
        Show,
        Add,
        Passwd,
        Export,
        Edit,
        Remove,
        Search,
        Generate,
        Clip,
        Import,
        Seal,
        Unseal,
        Info,
        Merge,
        Version,
    };
    // add and edit: where the record's password comes from.
    enum class PasswordSource { None, Prompt, Generate };

    Command command = Command::Help;
    // help: the command whose usage is asked for; empty for the tool's own.
    std::string topic;
    std::string file;
    // How the file was found where the command line names none, for the messages; empty when named.
    std::string fileFound;
    int index = 0;
    bool json = false;
    bool force = false;
    bool resetVerifier = false;
    // create: seal the new file.
    bool sealed = false;
    // passwd: the access password is known to be right, so its records need not be shown first;
    // unseal: the user has already agreed to what unsealing gives up.
    bool yes = false;
    std::string name;
    std::string login;
    std::string notes;
    PasswordSource passwordSource = PasswordSource::None;
    // show: the password itself instead of a stand-in.
    bool showPassword = false;
    // Which of the four fields were given: edit changes only those.
    struct Given {
        bool name = false;
        bool login = false;
        bool password = false;
        bool notes = false;
    } given;
    // search: the text looked for in names, logins and notes, and how; nameOnly leaves the notes out.
    std::string text;
    bool nameOnly = false;
    bool whole = false;
    bool caseSensitive = false;
    // generate, and add or edit with -g: the password made.
    GeneratorOptions generator;
    // clip: seconds the password stays on the clipboard.
    int timeout = 10;
    // import: the CSV file, as the command line gives its name, and whether to only show its records.
    std::string csv;
    bool dryRun = false;
    // merge: the copy whose records are added to the file.
    std::string other;
};

} // namespace cardrel::cli
