#pragma once

#include "core/FieldCipher.h"
#include "core/PasswordRecord.h"
#include "core/SafeFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace testfiles {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A copy of the program in `folder`, where the test may write the data file beside it; the copy's
// path, or nothing when it could not be made.
inline QString copyOfProgram(const QString &program, const QString &folder)
{
    const QString copy = folder + QStringLiteral("/cardrel");
    const bool made = QFile::copy(program, copy)
        && QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return made ? copy : QString();
}

inline std::string local(const QString &path)
{
    return path.toStdString();
}

// A write call that lets `limit` bytes through in pieces of at most `chunk` bytes, then fails
// as a full disk does.
inline cardrel::SafeFile::WriteCall failingAfter(std::size_t limit, std::size_t chunk = 1 << 20)
{
    auto passed = std::make_shared<std::size_t>(0);
    return [=](int fd, const void *data, std::size_t size) -> ssize_t {
        const std::size_t allowed = std::min({ size, chunk, limit - *passed });
        if (allowed == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = ::write(fd, data, allowed);
        if (written > 0)
            *passed += static_cast<std::size_t>(written);
        return written;
    };
}

// A data file of the header record and then `records`, enciphered under `password`.
inline QByteArray vaultBytes(const std::vector<cardrel::RecordFields> &records, const std::string &password)
{
    cardrel::FieldCipher cipher;
    cipher.setKey(password);
    QByteArray bytes;
    std::vector<cardrel::RecordFields> all { { "ClearText", "ClearText", "ClearText", "ClearText" } };
    all.insert(all.end(), records.begin(), records.end());
    for (const cardrel::RecordFields &fields : all) {
        cardrel::PasswordRecord record;
        record.setFields(fields);
        record.transform(cipher);
        bytes.append(reinterpret_cast<const char *>(record.bytes().data()), cardrel::PasswordRecord::Size);
    }
    return bytes;
}

// The same with `userRecords` records named "site 1", "site 2", ...
inline QByteArray vaultBytes(int userRecords, const std::string &password)
{
    std::vector<cardrel::RecordFields> records;
    for (int i = 1; i <= userRecords; ++i) {
        const std::string n = std::to_string(i);
        records.push_back({ "site " + n, "user " + n, "secret " + n, "notes " + n });
    }
    return vaultBytes(records, password);
}

} // namespace testfiles
