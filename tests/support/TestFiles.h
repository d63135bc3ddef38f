#pragma once

#include "core/FieldCipher.h"
#include "core/PasswordRecord.h"
#include "core/RecordTable.h"
#include "core/SafeFile.h"
#include "core/SealedFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace testfiles {

// tests/data/written-elsewhere.dat was made by an encoder separate from the core: four records
// under this password, with Windows-1252 characters, CR LF line breaks and double quotes, every
// byte after the texts random.
constexpr const char *FixturePassword = "Tr0ub4dor &3";
constexpr int RecordSize = 1954;

inline QString fixturePath()
{
    return QStringLiteral(CARDREL_TEST_DATA "/written-elsewhere.dat");
}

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

// The user's records in the data file, ordinary or sealed, read as the program reads them;
// none when the password does not open it or its header is not the program's.
inline std::optional<std::vector<cardrel::RecordFields>> fileRecords(const QString &path, const std::string &password)
{
    cardrel::FieldCipher cipher;
    cipher.setKey(password);
    const auto table = std::make_unique<cardrel::RecordTable>();
    const std::string file = QFile::encodeName(path).toStdString();
    const bool loaded = cardrel::RecordTable::isSealedFile(file)
        ? table->loadSealedFile(file, password, cipher) == cardrel::SealedFile::Status::Opened
        : table->loadDataFile(file, cipher);
    if (!loaded || !table->headerCheck())
        return std::nullopt;
    std::vector<cardrel::RecordFields> records;
    for (int i = 1; i < table->recordCount(); ++i)
        records.push_back(table->getRecord(i));
    return records;
}

} // namespace testfiles
