/*
 * Wraps the core Vault for the command line. The constructor takes the writer lock for any write
 * access, opens the table under the password, checks the password against the verifier in record
 * 0's notes, and copies every record into a working list. The verbs then read and change that list
 * by 1-based user index. Nothing reaches the disk until save, which writes the list and renumbers
 * it the way the file now stands; seal and unseal only change the table's encipherment, which that
 * save then uses. Lock states, IoErrors, Opening codes and write errors are all turned into
 * ToolErrors that name the path as the user gave it.
 */
#include "cli/VaultFile.h"

#include "cli/ToolError.h"
#include "core/DataFileNames.h"
#include "core/IoError.h"
#include "core/PasswordVerifier.h"
#include "core/Vault.h"
#include "core/WriterLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace cardrel::cli {

namespace {

// Another writer's lock is waited for up to three seconds before the file is reported as busy.
constexpr auto LockPatience = std::chrono::seconds(3);

// Takes the vault's writer lock, or throws a ToolError when another writer keeps it past the
// patience or it cannot be taken at all. `path` is the file as the user named it, for the messages.
void lockForWriting(Vault &vault, const std::string &path)
{
    // Only Busy and Unlockable are refused; any other state lets the caller go on.
    const WriterLock &lock = vault.lock(LockPatience);
    if (lock.state() == WriterLock::State::Busy) {
        throw ToolError(path + " is in use by Cardrel or another cardrel-tool run; nothing was written. "
            + "Close Cardrel and try again.");
    }
    if (lock.state() == WriterLock::State::Unlockable) {
        throw ToolError("The lock that keeps other writers away from " + path
            + " cannot be taken, so nothing was written: " + lock.problem() + '.');
    }
}

ToolError notADataFile(const std::string &path, const std::string &why)
{
    return ToolError(path + " is not a Cardrel data file: " + why + '.');
}

WrongPasswordError wrongPassword(const std::string &path)
{
    return WrongPasswordError("Wrong access password for " + path + " (or it is no Cardrel data file).");
}

// The cause the system gave, so that a full disk reads as a full disk.
std::string writeFailure(const std::string &path, int error)
{
    // An errno of 0 means no cause was recorded, so a general text stands in; otherwise the
    // system's text, such as the one for a full disk, is used.
    const std::string cause = error != 0 ? std::strerror(error) : "the file could not be written";
    return path + ": " + cause + "; the file is left as it was.";
}

} // namespace

VaultFile::VaultFile(const std::string &path, const std::string &password, Access access)
    : m_vault(std::make_unique<Vault>(path))
    , m_path(path)
{
    // Only Write and ResetVerifier access take the lock; reading takes none.
    if (access != Access::Read)
        lockForWriting(*m_vault, path);
    open(password, access == Access::Read ? RecordTable::Open::ForReading : RecordTable::Open::ForWriting);
    const int count = m_vault->table.recordCount();
    const bool headerOpens = m_vault->table.headerCheck();
    // Record 0 is the header, and its notes hold the verifier; it is consulted only when the
    // header check passes, and otherwise the result counts as Mismatch.
    const auto verifier = headerOpens ? PasswordVerifier::check(m_vault->table.getRecord(0).notes, password)
                                      : PasswordVerifier::Result::Mismatch;
    // Set only on an exact Match, so a file whose verifier gives any other result counts as not
    // verified, even though it still opens below.
    m_passwordVerified = verifier == PasswordVerifier::Result::Match;
    // Cases: a header that fails never opens; with the header passing, Match opens, a result other
    // than Mismatch opens, and Mismatch opens only under ResetVerifier, so that the stored check
    // can be replaced.
    const bool opens
        = headerOpens && (access == Access::ResetVerifier || verifier != PasswordVerifier::Result::Mismatch);
    if (!opens)
        throw wrongPassword(path);
    // Every record, blank ones too, so that the tool's record numbers are the file's.
    for (int i = 0; i < count; ++i)
        m_records.append(m_vault->table.getRecord(i));
}

VaultFile::~VaultFile() = default;

void VaultFile::open(const std::string &password, RecordTable::Open mode)
{
    using Opening = Vault::Opening;
    // The data file actually read, which can differ from m_path; the size check below uses it.
    const std::string &real = m_vault->dataFilePath;
    Opening opening = Opening::Opened;
    try {
        opening = m_vault->open(password, mode);
    } catch (const IoError &error) {
        // A large file of another kind is told as such, not as a data file of too many records.
        std::error_code sizeError;
        // The error_code overload does not throw; when the size cannot be read, partRecord stays
        // false.
        const auto size = std::filesystem::file_size(real, sizeError);
        const bool partRecord = !sizeError && size % PasswordRecord::Size != 0;
        // Example: with records of Size bytes, a file of 10 × Size + 7 bytes gives size % Size =
        // 7, so TooManyRecords is told as "not a data file"; ReadBeyondEnd is told that way
        // whatever the size.
        if (error.code() == IoError::ReadBeyondEnd || (error.code() == IoError::TooManyRecords && partRecord))
            throw notADataFile(m_path,
                "its size is not a whole number of records of " + std::to_string(PasswordRecord::Size) + " bytes");
        throw ToolError(m_path + ": " + error.what());
    }
    switch (opening) {
    case Opening::Opened:
        return;
    case Opening::Missing:
        throw ToolError(m_path + ": " + Vault::problem(opening, m_path));
    case Opening::WrongPassword:
        throw wrongPassword(m_path);
    case Opening::Empty:
        throw notADataFile(m_path, "it is empty");
    case Opening::NoHeader:
        throw notADataFile(m_path, "its first record is no Cardrel header record");
    // Any other Opening value is reported with Vault::problem's text alone, without the path put
    // in front.
    default:
        throw ToolError(Vault::problem(opening, m_path));
    }
}

void VaultFile::requireExisting(const std::string &path, Access access)
{
    std::error_code error;
    // With the error_code overload, a path whose status cannot be read gives false and is reported
    // as missing, not as a thrown filesystem_error.
    if (!std::filesystem::exists(path, error))
        throw ToolError(path + ": " + RecordTable::MissingFileMessage);
    // Write access checks the real data file in requireWritable; read access needs the named path
    // itself to be a regular file.
    if (access != Access::Read)
        requireWritable(path);
    else if (!std::filesystem::is_regular_file(path, error))
        throw notADataFile(path, "it is not a regular file");
}

void VaultFile::requireWritable(const std::string &path)
{
    const std::string real = realDataFilePath(path);
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(real, error).type();
    // A real data file that is not there passes this check; the open that follows reports it.
    if (type == std::filesystem::file_type::not_found)
        return;
    if (type != std::filesystem::file_type::regular)
        throw ToolError(path + " is not a regular file; nothing was written.");
    // Only permission and read-only filesystem errors count as read-only; any other failure of
    // access() is left to the open and save to report.
    if (::access(real.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        throw ToolError(path + " is read-only; nothing was written.");
}

void VaultFile::create(const std::string &path, const std::string &password, std::optional<SealCost> sealCost)
{
    const auto vault = std::make_unique<Vault>(path);
    lockForWriting(*vault, path);
    // The key is set on the table before create, so a file made with --sealed is written sealed
    // from its first save.
    if (sealCost)
        vault->table.seal(SealKey::derive(password, *sealCost));
    if (!vault->create(password))
        throw ToolError(writeFailure(path, vault->table.lastWriteError()));
}

std::vector<RecordFields> VaultFile::userRecords() const
{
    std::vector<RecordFields> records;
    // Starts at 1 because index 0 is the header; blank records are included, so a position in this
    // vector plus one is the record's number.
    for (int i = 1; i < m_records.count(); ++i)
        records.push_back(m_records.item(i));
    return records;
}

const RecordFields &VaultFile::userRecord(int index) const
{
    // Valid numbers are 1 to userRecordCount(). Example: with 3 records, 4 gives "its records are
    // 1 to 3"; with none, any index gives "it holds no records".
    if (index < 1 || static_cast<std::size_t>(index) > userRecordCount()) {
        const std::string range = userRecordCount() == 0 ? "it holds no records"
                                                         : "its records are 1 to " + std::to_string(userRecordCount());
        throw ToolError("No record " + std::to_string(index) + " in " + m_path + ": " + range + '.');
    }
    return m_records.item(index);
}

RecordFields &VaultFile::userRecord(int index)
{
    // The non-const overload reuses the const one's range check and returns the same element of
    // m_records.
    return const_cast<RecordFields &>(std::as_const(*this).userRecord(index));
}

void VaultFile::remove(int index)
{
    // Called only for its range check, which throws before the list is changed.
    userRecord(index);
    m_records.setCurrent(index);
    m_records.removeCurrent();
}

void VaultFile::append(const RecordFields &record)
{
    // append returns false once the list is full, at RecordTable::MaxUserRecords user records.
    if (!m_records.append(record)) {
        throw ToolError(m_path + " already holds " + std::to_string(RecordTable::MaxUserRecords)
            + " records, the most a data file can keep; nothing was added.");
    }
}

void VaultFile::setPassword(const std::string &password)
{
    // Vault::changePassword is given the working list; as with the other changes, the disk is
    // written only at save.
    m_vault->changePassword(m_records, password);
}

void VaultFile::resetVerifier(const std::string &password)
{
    // Replaces the check stored in the header's notes in the working list; it reaches the file at
    // the next save.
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
    // On a failed write the working list is left as it was, and the message gives the system's
    // cause.
    if (!m_vault->save(m_records))
        throw ToolError(writeFailure(m_path, m_vault->table.lastWriteError()));
    // The save leaves blank records out, so the numbers told after it are those of the file.
    WorkingList saved;
    // Index 0, the header, is always kept; other blank records are dropped. Example: header, A,
    // blank, B becomes header, A, B, so B is now record 2, as it is in the file.
    for (int i = 0; i < m_records.count(); ++i) {
        if (i == 0 || !m_records.item(i).isBlank())
            saved.append(m_records.item(i));
    }
    m_records = std::move(saved);
}

} // namespace cardrel::cli
