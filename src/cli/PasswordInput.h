#pragma once

#include <string>

namespace cardrel::cli {

class Console;

// Reads access passwords for the tool and gives them as the key bytes of the data file
// (Windows-1252, as the program's own windows give them).
class PasswordInput {
public:
    explicit PasswordInput(Console &console);

    // The password that opens a data file.
    std::string current();
    // The password of another data file than the one the command works on, asked for by its name.
    std::string of(const std::string &file);
    // A new password; on a terminal it is typed twice, as a typing mistake would lock the file.
    std::string chosen();

private:
    std::string read(const std::string &prompt, const std::string &what);

    Console &m_console;
};

} // namespace cardrel::cli
