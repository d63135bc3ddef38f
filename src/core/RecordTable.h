#pragma once

#include "PasswordRecord.h"

#include <array>
#include <functional>
#include <string>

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
    bool createDataFile(const std::string &path, const FieldCipher &cipher);
    // Reads and deciphers every record. False, after reporting MissingFileMessage, when there
    // is no file; throws IoError when the file cannot be read.
    bool loadDataFile(const std::string &path, const FieldCipher &cipher, const Reporter &report);
    bool headerCheck() const;
    // Enciphers records 0..lastIndex in place and writes them as the whole new file.
    bool saveDataFile(const std::string &path, int lastIndex, const FieldCipher &cipher);

    void setRecord(int index, const RecordFields &fields);
    RecordFields getRecord(int index) const;
    int recordCount() const noexcept { return m_recordCount; }

private:
    std::array<PasswordRecord, Capacity> m_records{};
    int m_recordCount = 0;
};

} // namespace cardrel
