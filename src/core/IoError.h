#pragma once

#include <stdexcept>
#include <string>

namespace cardrel {

// A failure of the file system while reading the data file, with its error number.
class IoError : public std::runtime_error {
public:
    static constexpr int FileAccessDenied = 5;
    static constexpr int ReadBeyondEnd = 100;

    explicit IoError(int code);
    IoError(int code, const std::string &message);
    int code() const noexcept { return m_code; }

    // "File not found", "File access denied", "Read beyond end of file", ... or "I/O error %d".
    static std::string textFor(int code);

private:
    int m_code;
};

} // namespace cardrel
