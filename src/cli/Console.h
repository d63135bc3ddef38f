#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace cardrel::cli {

// The tool's standard streams, and whether its input is a terminal that a password is typed on.
class Console {
public:
    // terminalFd is the descriptor of the input's terminal, or -1 when the input is not one.
    Console(std::istream &in, std::ostream &out, std::ostream &err, int terminalFd = -1);

    std::ostream &out() const { return m_out; }
    std::ostream &err() const { return m_err; }
    bool isTerminal() const { return m_terminalFd >= 0; }

    // The next line without its line break ("\n", and a "\r" just before it); nothing at the end
    // of the input. On a terminal the prompt goes to standard error and the typing is not echoed.
    std::optional<std::string> readSecret(const std::string &prompt);
    // The next line, as readSecret gives it, typed with echo after the prompt on standard error.
    std::optional<std::string> ask(const std::string &prompt);

private:
    std::optional<std::string> readLine();

    std::istream &m_in;
    std::ostream &m_out;
    std::ostream &m_err;
    int m_terminalFd;
};

} // namespace cardrel::cli
