#pragma once

#include "core/FieldCipher.h"
#include "core/LockedText.h"
#include "core/RecordTable.h"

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
};

// Up to `count` record names as the key in use reads them, for the user to judge before the
// password of a file without a verifier is changed: names longer than the nine characters the
// header check vouches for first, as only they read wrong under a password mistyped after those.
// Each on one line: line breaks read as blanks, and a name past 40 characters is cut, "…" after it.
std::vector<std::string> NamesToConfirm(const WorkingList &list, std::size_t count = 5);

} // namespace cardrel
