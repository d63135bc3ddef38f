#pragma once

#include "core/LockedAllocator.h"
#include "core/PasswordRecord.h"
#include "core/SafeFile.h"
#include "core/SealedFile.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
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

    // How a load opens the file: the program opens it for writing too, so that a file it may not
    // write is refused at the login rather than at the next save; a reader opens it for reading only.
    enum class Open { ForWriting, ForReading };

    // Writes a new file, readable by its owner only, holding only the enciphered header record,
    // sealed when the table has a key (see seal()). False on any failure; the previous file, if
    // any, is then left whole.
    // headerNotes is the header record's notes: the header text, or a password verifier.
    bool createDataFile(
        const std::string &path, const FieldCipher &cipher, const std::string &headerNotes = HeaderText);
    // Reads and deciphers every record. False, changing nothing, when there is no file (the user
    // is told MissingFileMessage); throws IoError when the file cannot be read. A file of more
    // than Capacity records is refused (IoError::TooManyRecords) before any record of the table
    // changes. A sealed file opens under the key kept from loadSealedFile; without that key, when
    // the key no longer opens it, or when it is damaged, it throws IoError::SealedFileUnopened.
    bool loadDataFile(const std::string &path, const FieldCipher &cipher, Open mode = Open::ForWriting);
    // Whether the file at the path is sealed; false when there is none or it cannot be read.
    static bool isSealedFile(const std::string &path);
    // What a file's seal tells without the password: whether it is sealed and, when its header is
    // whole, the cost it names; otherwise headerStatus says why not (Damaged, UnknownFormat).
    struct SealInfo {
        bool sealed = false;
        SealedFile::Status headerStatus = SealedFile::Status::Opened;
        SealCost cost;
    };
    // Throws IoError when there is no file at the path (FileNotFound) or it cannot be read.
    static SealInfo sealInfo(const std::string &path);
    // Opens a sealed file: derives its key from the access password's file bytes (the slow step),
    // unseals it and loads the records within as loadDataFile does. On success the key stays, for
    // later loads and for every save, which then writes the file sealed. Throws IoError as
    // loadDataFile does when the file cannot be read; a wrong password or damage is the status.
    SealedFile::Status loadSealedFile(
        const std::string &path, std::string_view password, const FieldCipher &cipher, Open mode = Open::ForWriting);
    // Saves from now on write the file sealed under this key, or, after unseal(), ordinary.
    void seal(SealKey key);
    void unseal() noexcept;
    bool isSealed() const noexcept { return m_sealKey != nullptr; }
    bool headerCheck() const;
    // Whether the header record has the shape that the header of every data file has under any
    // password: the cipher keeps lengths, so its name and login are as long as the header text.
    bool headerShapeCheck() const;
    // Writes records 0..lastIndex, enciphered, as the whole new file; the table keeps its clear text.
    // False on any failure, the previous file then left whole; false at once, changing nothing, for
    // a lastIndex past the table. Callers save the working list through Vault::save.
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
    void loadImage(std::span<const unsigned char> image, const FieldCipher &cipher);
    bool writeImage(const std::string &path, std::span<const unsigned char> image,
        SafeFile::Permissions permissions = SafeFile::Permissions::Kept);

    // The records in clear, in memory of their own: see LockedAllocator.
    std::vector<PasswordRecord, LockedAllocator<PasswordRecord>> m_records = decltype(m_records)(Capacity);
    int m_recordCount = 0;
    SafeFile m_file;
    std::unique_ptr<SealKey> m_sealKey;
};

} // namespace cardrel
