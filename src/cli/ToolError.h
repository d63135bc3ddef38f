#pragma once

#include <stdexcept>
#include <string>

namespace cardrel::cli {

// A failure that ends the tool with a message on standard error and a non-zero exit status.
class ToolError : public std::runtime_error {
public:
    static constexpr int Failure = 1;
    static constexpr int Usage = 2;

    explicit ToolError(const std::string &message, int exitCode = Failure)
        : std::runtime_error(message)
        , m_exitCode(exitCode)
    {
    }
    int exitCode() const noexcept { return m_exitCode; }

private:
    int m_exitCode;
};

} // namespace cardrel::cli
