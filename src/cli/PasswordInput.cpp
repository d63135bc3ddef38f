/*
 * Reads passwords through the Console and turns them into data-file bytes. Every public method
 * ends in read, which refuses an ended input or an empty text and hands the rest to
 * FileText::secretToFile with its name and length limit. chosen and record go through typedTwice,
 * which asks a second time only on a terminal and throws the given message when the two differ.
 */
#include "cli/PasswordInput.h"

#include "cli/Console.h"
#include "cli/FileText.h"
#include "cli/ToolError.h"

#include <cctype>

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
    return typedTwice("new access password", "The two new passwords differ; nothing was changed.", std::string::npos);
}

std::string PasswordInput::record()
{
    return typedTwice(
        "record password", "The two record passwords differ; nothing was written.", PasswordRecord::MaxPassword);
}

std::string PasswordInput::typedTwice(const std::string &what, const std::string &differ, std::size_t maxLength)
{
    std::string prompt = what + ": ";
    // Only the prompt is capitalized: "new access password" is asked as "New access password: ",
    // while what stays lower case for the error messages.
    prompt.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(prompt.front())));
    const std::string password = read(prompt, what, maxLength);
    // The two typings are compared after conversion to file bytes.
    if (m_console.isTerminal() && read("Repeat the " + what + ": ", what, maxLength) != password)
        throw ToolError(differ);
    return password;
}

std::string PasswordInput::read(const std::string &prompt, const std::string &what, std::size_t maxLength)
{
    const std::optional<std::string> typed = m_console.readSecret(prompt);
    if (!typed)
        throw ToolError("No " + what + " was given: standard input ended.");
    if (typed->empty())
        throw ToolError("The " + what + " must not be empty.");
    return FileText::secretToFile(*typed, what, maxLength);
}

} // namespace cardrel::cli
