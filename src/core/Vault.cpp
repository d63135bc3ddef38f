#include "core/Vault.h"

#include "core/DataFileNames.h"
#include "core/PasswordVerifier.h"
#include "core/WorkingList.h"

#include <algorithm>
#include <cstring>

namespace cardrel {

namespace {

// "…" in Windows-1252.
constexpr char Ellipsis = '\x85';

} // namespace

std::string WriteFailedMessage(int error)
{
    std::string message = WriteFailedText;
    if (error != 0)
        message += "\r\n" + std::string(std::strerror(error));
    return message;
}

Vault::Vault(const std::string &path)
    : dataFilePath(realDataFilePath(path))
{
}

bool Vault::create(std::string_view password)
{
    cipher.setKey(password);
    return table.createDataFile(dataFilePath, cipher, PasswordVerifier::make(password));
}

const WriterLock &Vault::lock(std::chrono::milliseconds patience)
{
    // A lock this vault already holds is let go first: one process holds a file's lock once.
    m_lock.reset();
    m_lock = std::make_unique<WriterLock>(dataFilePath, patience);
    return *m_lock;
}

Vault::Opening Vault::open(std::string_view password, RecordTable::Open mode)
{
    cipher.setKey(password);
    if (!RecordTable::isSealedFile(dataFilePath))
        return reload(mode);
    switch (table.loadSealedFile(dataFilePath, password, cipher, mode)) {
    case SealedFile::Status::Opened:
        return loaded();
    case SealedFile::Status::WrongPassword:
        return Opening::WrongPassword;
    case SealedFile::Status::Damaged:
        return Opening::Damaged;
    case SealedFile::Status::UnknownFormat:
        return Opening::UnknownFormat;
    }
    return Opening::Damaged;
}

Vault::Opening Vault::reload(RecordTable::Open mode)
{
    if (!table.loadDataFile(dataFilePath, cipher, mode))
        return Opening::Missing;
    return loaded();
}

Vault::Opening Vault::loaded() const
{
    if (table.recordCount() == 0)
        return Opening::Empty;
    return table.headerShapeCheck() ? Opening::Opened : Opening::NoHeader;
}

std::string Vault::problem(Opening opening, const std::string &path)
{
    switch (opening) {
    case Opening::Missing:
        return RecordTable::MissingFileMessage;
    case Opening::WrongPassword:
        return SealedFile::problem(SealedFile::Status::WrongPassword, path);
    case Opening::Damaged:
        return SealedFile::problem(SealedFile::Status::Damaged, path);
    case Opening::UnknownFormat:
        return SealedFile::problem(SealedFile::Status::UnknownFormat, path);
    default:
        return {};
    }
}

bool Vault::opensWith(std::string_view password) const
{
    return table.headerCheck()
        && PasswordVerifier::check(table.getRecord(0).notes, password) != PasswordVerifier::Result::Mismatch;
}

void Vault::fill(WorkingList &list) const
{
    list.clear();
    for (int i = 0; i < table.recordCount(); ++i) {
        RecordFields record = table.getRecord(i);
        if (!record.isBlank())
            list.append(std::move(record));
    }
}

void Vault::changePassword(WorkingList &list, std::string_view password)
{
    cipher.setKey(password);
    accessKey = LockedText(password);
    list.item(0).notes = PasswordVerifier::make(password);
    // A sealed file stays sealed, under a key of the new password with a fresh salt and a cost
    // measured on this machine.
    if (table.isSealed())
        table.seal(SealKey::derive(password, SealKey::calibrate()));
}

bool Vault::save(const WorkingList &list)
{
    // A wholly blank record holds nothing typed (the window starts with one on an empty file);
    // saved, it would take a record number that the tool shows and the next load takes away.
    int saved = 0;
    for (int i = 0; i < list.count(); ++i) {
        if (i == 0 || !list.item(i).isBlank())
            table.setRecord(saved++, list.item(i));
    }
    return table.saveDataFile(dataFilePath, saved - 1, cipher);
}

std::vector<std::string> NamesToConfirm(const WorkingList &list, std::size_t count)
{
    const std::size_t vouchedFor = std::string_view(RecordTable::HeaderText).size();
    constexpr std::size_t ShownLength = 40;
    std::vector<std::string> names;
    for (const bool telling : { true, false }) {
        for (int i = 1; i < list.count() && names.size() < count; ++i) {
            const std::string &name = list.item(i).name;
            if (name.empty() || (name.size() > vouchedFor) != telling)
                continue;
            // One line each: a name read garbled may hold line breaks.
            std::string shown = name.substr(0, ShownLength);
            std::replace_if(
                shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
            names.push_back(name.size() > ShownLength ? shown + Ellipsis : shown);
        }
    }
    return names;
}

} // namespace cardrel
