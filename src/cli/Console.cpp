/*
 * Reads lines of input for prompts. For a secret read it holds an EchoOff for the length of the
 * read, and only when the input is a terminal. Prompts go to the error stream, so standard output
 * stays free for the tool's results.
 */
#include "cli/Console.h"

#include "cli/EchoOff.h"

#include <istream>
#include <ostream>

namespace cardrel::cli {

Console::Console(std::istream &in, std::ostream &out, std::ostream &err, int terminalFd)
    : m_in(in)
    , m_out(out)
    , m_err(err)
    , m_terminalFd(terminalFd)
{
}

std::optional<std::string> Console::readSecret(const std::string &prompt)
{
    if (!isTerminal())
        return readLine();
    // Echo goes off before the prompt shows: whatever is typed after the prompt stays unseen.
    const EchoOff echoOff(m_terminalFd);
    m_err << prompt << std::flush;
    return readLine();
}

std::optional<std::string> Console::ask(const std::string &prompt)
{
    m_err << prompt << std::flush;
    return readLine();
}

std::optional<std::string> Console::readLine()
{
    std::string line;
    if (!std::getline(m_in, line))
        return std::nullopt;
    // Drops the carriage return that a CRLF line break leaves, so "abc\r\n" gives "abc".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace cardrel::cli
