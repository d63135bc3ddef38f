#pragma once

#include "core/FieldCipher.h"
#include "core/LockedText.h"
#include "core/RecordTable.h"
#include "core/WriterLock.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cardrel {

class WorkingList;

// What every save reports when the data file could not be written.
inline constexpr const char *WriteFailedText = "Could not write password file. Check access rights";

// WriteFailedText, and below it, when the system gave one, the cause of the failure.
std::string WriteFailedMessage(int error);

// The data file of one run, with what opens, reads and writes it: one per run, handed to whatever
// needs it.
class Vault {
public:
    // How opening the file ended; a file the system cannot read throws IoError instead.
    enum class Opening {
        // The records are loaded; opensWith tells whether the password is the right one.
        Opened,
        // There is no file at the path.
        Missing,
        // Empty, or its first record has not the shape of a header record: no data file.
        Empty,
        NoHeader,
        // Sealed, and the seal's verdict: the password does not open it, it is damaged, or it is of
        // a later format.
        WrongPassword,
        Damaged,
        UnknownFormat,
    };

    Vault() = default;
    // The data file at the path, known by its real path: every name of one file leads to one lock,
    // and a save through a link leaves the link in place.
    explicit Vault(const std::string &path);

    // Writes a new data file under the password holding only the header record, with a verifier
    // of the password; sealed when the table has a key. False on any failure.
    bool create(std::string_view password);
    // Takes the file's writer lock, waiting up to `patience` for another writer, and holds it
    // while the vault lasts.
    const WriterLock &lock(std::chrono::milliseconds patience = {});
    // Loads the file under the password: a sealed file through its seal (the slow step), an
    // ordinary one under the field cipher alone.
    Opening open(std::string_view password, RecordTable::Open mode = RecordTable::Open::ForWriting);
    // Loads the file again under the key the last open set; a sealed file under its kept key.
    Opening reload(RecordTable::Open mode = RecordTable::Open::ForWriting);
    // Why the file at `path` did not open, for Missing and the seal's verdicts; empty otherwise.
    static std::string problem(Opening opening, const std::string &path);

    FieldCipher cipher;
    RecordTable table;
    std::string dataFilePath;
    // The access password's file bytes, kept for sealing the file under a key of it.
    LockedText accessKey;

    // Whether the loaded table opens with the password: the header check, then the whole password
    // where the header record carries a verifier of it.
    bool opensWith(std::string_view password) const;
    // Empties the list, then appends every record the last load read, in file order. A wholly blank
    // record is left out; one that holds any text is kept, whether or not it has a name.
    void fill(WorkingList &list) const;
    // From now on the list is saved under `password`, and its header record carries the new
    // verifier; a sealed file is sealed under a key of the new password (a slow step). Nothing is
    // written until the next save.
    void changePassword(WorkingList &list, std::string_view password);
    // The one way the working list reaches the data file: the header item and every item that holds
    // any text into the table records from 0 on, in order, then those records saved as the whole
    // file under the vault's key; wholly blank items are left out. False when the file could not be
    // written; the previous file and the list are then left as they were.
    bool save(const WorkingList &list);
    // WriteFailedMessage for the last save.
    std::string writeFailedMessage() const { return WriteFailedMessage(table.lastWriteError()); }

private:
    Opening loaded() const;

    std::unique_ptr<WriterLock> m_lock;
};

// Up to `count` record names as the key in use reads them, for the user to judge before the
// password of a file without a verifier is changed: names longer than the nine characters the
// header check vouches for first, as only they read wrong under a password mistyped after those.
// Each on one line: line breaks read as blanks, and a name past 40 characters is cut, "…" after it.
std::vector<std::string> NamesToConfirm(const WorkingList &list, std::size_t count = 5);

} // namespace cardrel
