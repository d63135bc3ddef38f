#include "cli/PasswordInput.h"

#include "cli/Console.h"
#include "cli/FileText.h"
#include "cli/ToolError.h"

namespace cardrel::cli {

PasswordInput::PasswordInput(Console &console)
    : m_console(console)
{
}

std::string PasswordInput::current()
{
    return read("Access password: ", "access password");
}

std::string PasswordInput::of(const std::string &file)
{
    return read("Access password of " + file + ": ", "access password of " + file);
}

std::string PasswordInput::chosen()
{
    const std::string password = read("New access password: ", "new access password");
    if (m_console.isTerminal() && read("Repeat the new access password: ", "new access password") != password)
        throw ToolError("The two new passwords differ; nothing was changed.");
    return password;
}

std::string PasswordInput::read(const std::string &prompt, const std::string &what)
{
    const std::optional<std::string> typed = m_console.readSecret(prompt);
    if (!typed)
        throw ToolError("No " + what + " was given: standard input ended.");
    if (typed->empty())
        throw ToolError("The " + what + " must not be empty.");
    return FileText::secretToFile(*typed, what);
}

} // namespace cardrel::cli
