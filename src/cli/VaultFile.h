#pragma once

#include "cli/ToolError.h"
#include "core/PasswordRecord.h"
#include "core/RecordTable.h"
#include "core/WorkingList.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cardrel {
struct SealCost;
class Vault;
} // namespace cardrel

namespace cardrel::cli {

// The access password does not open the file: told apart so that another password can be tried.
class WrongPasswordError : public ToolError {
public:
    using ToolError::ToolError;
};

// A data file opened under its access password, read and written the way the program does it:
// key set-up, load and header check; then every record, header record included, set back
// into the table in order and the table saved whole. A sealed file is opened under a key derived
// from the password and saved sealed again.
class VaultFile {
public:
    enum class Access {
        // Opens the file for reading only and takes no lock: saves replace the file whole.
        Read,
        // Holds the file's writer lock from the load to the end of the run, waiting a few seconds.
        Write,
        // As Write, with only the first nine characters of the password checked.
        ResetVerifier,
    };

    // Throws ToolError when there is no file at the path, the file cannot be read, is no data file,
    // another writer holds it or its lock cannot be taken, or it is sealed and damaged;
    // WrongPasswordError when the password does not open it.
    VaultFile(const std::string &path, const std::string &password, Access access = Access::Read);
    ~VaultFile();

    // Throws ToolError when there is no file at the path, before a password is asked for; for
    // writing, also as requireWritable does.
    static void requireExisting(const std::string &path, Access access = Access::Read);
    // Throws ToolError when the path (or the file a link there leads to) is something other than a
    // regular file, or a file that may not be written. Nothing there yet is no error.
    static void requireWritable(const std::string &path);
    // Writes a new data file holding only the header record, sealed under a key of this cost when
    // one is given. Throws ToolError on failure.
    static void create(const std::string &path, const std::string &password, std::optional<SealCost> sealCost);

    // Whether the header record's check of the whole password matched the password: without it,
    // a password mistyped after its ninth character opens the file and reads the records garbled.
    bool passwordVerified() const { return m_passwordVerified; }

    // The records after the header record, in file order: record i of the file is userRecords()[i - 1].
    std::vector<RecordFields> userRecords() const;
    std::size_t userRecordCount() const { return static_cast<std::size_t>(m_records.count() - 1); }
    // Every record, item 0 the header record: item i is record i of the file.
    const WorkingList &records() const { return m_records; }
    // Record i of the file. Throws ToolError, telling which records there are, for an index outside
    // 1..userRecordCount().
    const RecordFields &userRecord(int index) const;
    RecordFields &userRecord(int index);
    // Removes record i of the file (checked as userRecord does); the records after it move up one.
    void remove(int index);
    // Throws ToolError when the file already holds as many records as the table can keep.
    void append(const RecordFields &record);
    // The password from now on, with a verifier of it in the header record.
    void setPassword(const std::string &password);
    // A verifier of this password in the header record, in place of one that no longer matches.
    void resetVerifier(const std::string &password);
    bool isSealed() const;
    // Saves from now on write the file sealed under a key of the password with this cost, with a
    // fresh salt; or, after unseal(), ordinary.
    void seal(const std::string &password, SealCost cost);
    void unseal();
    // Throws ToolError when the file could not be written; it is then left as it was. Records left
    // wholly blank are not saved, and are gone from records() afterwards as from the file.
    void save();

private:
    void open(const std::string &password, RecordTable::Open mode);

    std::unique_ptr<Vault> m_vault;
    // The file as the user named it, for the messages; the vault works on its real path.
    std::string m_path;
    WorkingList m_records;
    bool m_passwordVerified = false;
};

} // namespace cardrel::cli
