#pragma once

#include <cstddef>
#include <string>

namespace cardrel::cli {

class Console;

// Reads access passwords and record passwords for the tool and gives them as the bytes of the data
// file (Windows-1252, as the program's own windows give them).
class PasswordInput {
public:
    explicit PasswordInput(Console &console);

    // The password that opens a data file.
    std::string current();
    // The password of another data file than the one the command works on, asked for by its name.
    std::string of(const std::string &file);
    // A new password; on a terminal it is typed twice, as a typing mistake would lock the file.
    std::string chosen();
    // A record's password for add and edit -p, typed twice on a terminal like a new access password,
    // else the next line of standard input.
    std::string record();

private:
    std::string read(const std::string &prompt, const std::string &what, std::size_t maxLength = std::string::npos);
    // On a terminal the password is typed again, and the two must match; `differ` tells when not.
    std::string typedTwice(const std::string &what, const std::string &differ, std::size_t maxLength);

    Console &m_console;
};

} // namespace cardrel::cli
