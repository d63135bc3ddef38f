#pragma once

#include <stdexcept>
#include <string>

namespace cardrel {

// A failure of the file system while reading the data file, with its error number.
class IoError : public std::runtime_error {
public:
    static constexpr int FileNotFound = 2;
    static constexpr int InvalidFilename = 3;
    static constexpr int TooManyOpenFiles = 4;
    static constexpr int FileAccessDenied = 5;
    static constexpr int ReadBeyondEnd = 100;
    static constexpr int DiskFull = 101;
    // A data file longer than the record table; numbered as a range check failure.
    static constexpr int TooManyRecords = 201;
    // A sealed data file that did not open: damaged, of a later format, or sealed anew under
    // another password since it was first opened.
    static constexpr int SealedFileUnopened = 202;

    explicit IoError(int code);
    IoError(int code, const std::string &message);
    int code() const noexcept { return m_code; }

    // "File not found", "File access denied", "Read beyond end of file", ... or "I/O error %d".
    static std::string textFor(int code);
    // The error number that stands for a POSIX errno value.
    static int codeForErrno(int error) noexcept;
    static IoError fromErrno(int error);

private:
    int m_code;
};

} // namespace cardrel
