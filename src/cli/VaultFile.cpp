#include "cli/VaultFile.h"

#include "cli/ToolError.h"
#include "core/IoError.h"
#include "core/PasswordVerifier.h"
#include "core/Vault.h"
#include "core/WriterLock.h"
#include "core/globalFunctions.h"

#include <cstring>
#include <filesystem>
#include <utility>

namespace cardrel::cli {

namespace {

constexpr auto LockPatience = std::chrono::seconds(3);

// The file's writer lock, or a ToolError when another writer keeps it past the patience.
std::unique_ptr<WriterLock> lockForWriting(const std::string &path)
{
    auto lock = std::make_unique<WriterLock>(path, LockPatience);
    if (lock->state() == WriterLock::State::Busy) {
        throw ToolError(path + " is in use by Cardrel or another cardrel-tool run; nothing was written. "
            + "Close Cardrel and try again.");
    }
    return lock;
}

ToolError wrongPassword(const std::string &path)
{
    return ToolError("Wrong access password for " + path + " (or it is no Cardrel data file).");
}

// The cause the system gave, so that a full disk reads as a full disk.
std::string writeFailure(const std::string &path, int error)
{
    const std::string cause = error != 0 ? std::strerror(error) : "the file could not be written";
    return path + ": " + cause + "; the file is left as it was.";
}

} // namespace

VaultFile::VaultFile(const std::string &path, const std::string &password, Access access)
    : m_lock(access == Access::Read ? nullptr : lockForWriting(path))
    , m_vault(std::make_unique<Vault>())
{
    m_vault->dataFilePath = path;
    m_vault->cipher.setKey(password);
    load(path, password);
    const int count = m_vault->table.recordCount();
    if (count == 0)
        throw ToolError(path + " is empty: it holds no header record, so it is no Cardrel data file.");
    const bool opens
        = access == Access::ResetVerifier ? m_vault->table.headerCheck() : PasswordOpens(m_vault->table, password);
    if (!opens)
        throw wrongPassword(path);
    // Every record, blank ones too, so that the tool's record numbers are the file's.
    for (int i = 0; i < count; ++i)
        m_records.append(m_vault->table.getRecord(i));
}

VaultFile::~VaultFile() = default;

void VaultFile::load(const std::string &path, const std::string &password)
{
    using Status = SealedFile::Status;
    std::string missing;
    try {
        if (RecordTable::isSealedFile(path)) {
            const Status status = m_vault->table.loadSealedFile(path, password, m_vault->cipher);
            if (status == Status::WrongPassword)
                throw wrongPassword(path);
            if (status != Status::Opened)
                throw ToolError(SealedFile::problem(status, path));
        } else if (!m_vault->table.loadDataFile(
                       path, m_vault->cipher, [&](const std::string &text) { missing = text; }))
            throw ToolError(path + ": " + missing);
    } catch (const IoError &error) {
        throw ToolError(path + ": " + error.what());
    }
}

void VaultFile::requireExisting(const std::string &path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw ToolError(path + ": " + RecordTable::MissingFileMessage);
}

void VaultFile::create(const std::string &path, const std::string &password, std::optional<SealCost> sealCost)
{
    const std::unique_ptr<WriterLock> lock = lockForWriting(path);
    const auto vault = std::make_unique<Vault>();
    vault->cipher.setKey(password);
    if (sealCost)
        vault->table.seal(SealKey::derive(password, *sealCost));
    if (!vault->table.createDataFile(path, vault->cipher, PasswordVerifier::make(password)))
        throw ToolError(writeFailure(path, vault->table.lastWriteError()));
}

std::vector<RecordFields> VaultFile::userRecords() const
{
    std::vector<RecordFields> records;
    for (int i = 1; i < m_records.count(); ++i)
        records.push_back(m_records.item(i));
    return records;
}

const RecordFields &VaultFile::userRecord(int index) const
{
    if (index < 1 || static_cast<std::size_t>(index) > userRecordCount()) {
        const std::string range = userRecordCount() == 0 ? "it holds no records"
                                                         : "its records are 1 to " + std::to_string(userRecordCount());
        throw ToolError("No record " + std::to_string(index) + " in " + m_vault->dataFilePath + ": " + range + '.');
    }
    return m_records.item(index);
}

RecordFields &VaultFile::userRecord(int index)
{
    return const_cast<RecordFields &>(std::as_const(*this).userRecord(index));
}

void VaultFile::remove(int index)
{
    userRecord(index);
    m_records.setCurrent(index);
    m_records.removeCurrent();
}

void VaultFile::append(const RecordFields &record)
{
    if (!m_records.append(record)) {
        throw ToolError(m_vault->dataFilePath + " already holds " + std::to_string(RecordTable::MaxUserRecords)
            + " records, the most a data file can keep; nothing was added.");
    }
}

void VaultFile::setPassword(const std::string &password)
{
    ChangePassword(*m_vault, m_records, password);
}

void VaultFile::resetVerifier(const std::string &password)
{
    m_records.item(0).notes = PasswordVerifier::make(password);
}

bool VaultFile::isSealed() const
{
    return m_vault->table.isSealed();
}

void VaultFile::seal(const std::string &password, SealCost cost)
{
    m_vault->table.seal(SealKey::derive(password, cost));
}

void VaultFile::unseal()
{
    m_vault->table.unseal();
}

void VaultFile::save()
{
    if (!SaveListToFile(*m_vault, m_records))
        throw ToolError(writeFailure(m_vault->dataFilePath, m_vault->table.lastWriteError()));
}

} // namespace cardrel::cli
