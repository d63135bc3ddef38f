#pragma once

#include "core/LockedAllocator.h"
#include "core/PasswordRecord.h"
#include "core/SafeFile.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace cardrel {

class FieldCipher;

// The fixed-capacity image of the data file: record 0 is the header record, 1 to 300 the
// user's records.
class RecordTable {
public:
    static constexpr int Capacity = 301;
    static constexpr int MaxUserRecords = Capacity - 1;
    static constexpr const char *HeaderText = "ClearText";
    static constexpr const char *MissingFileMessage = "The file you are trying to open does not exist.";

    using Reporter = std::function<void(const std::string &message)>;

    // Writes a new file holding only the enciphered header record. False on any failure;
    // the previous file, if any, is then left whole.
    // headerNotes is the header record's notes: the header text, or a password verifier.
    bool createDataFile(
        const std::string &path, const FieldCipher &cipher, const std::string &headerNotes = HeaderText);
    // Reads and deciphers every record. False, after reporting MissingFileMessage, when there
    // is no file; throws IoError when the file cannot be read. A file of more than Capacity
    // records is refused (IoError::TooManyRecords) before any record of the table changes.
    bool loadDataFile(const std::string &path, const FieldCipher &cipher, const Reporter &report);
    bool headerCheck() const;
    // Writes records 0..lastIndex, enciphered, as the whole new file; the table keeps its clear text.
    // False on any failure, the previous file then left whole; false at once, changing nothing, for
    // a lastIndex past the table. Callers save the working list through SaveListToFile.
    bool saveDataFile(const std::string &path, int lastIndex, const FieldCipher &cipher);

    // Both throw std::out_of_range for an index outside 0..Capacity - 1.
    void setRecord(int index, const RecordFields &fields);
    RecordFields getRecord(int index) const;
    int recordCount() const noexcept { return m_recordCount; }

    // Why the last create or save failed: the system's error number, 0 after a success.
    int lastWriteError() const noexcept { return m_file.lastError(); }

    // Replaces how create and save put bytes into the file (tests inject failures).
    void setWriteCall(SafeFile::WriteCall write);

private:
    static void checkIndex(int index);
    void decipher(std::size_t count, const FieldCipher &cipher);
    std::span<unsigned char> recordBytes() noexcept;

    // The records in clear, in memory of their own: see LockedAllocator.
    std::vector<PasswordRecord, LockedAllocator<PasswordRecord>> m_records = decltype(m_records)(Capacity);
    int m_recordCount = 0;
    SafeFile m_file;
};

} // namespace cardrel
