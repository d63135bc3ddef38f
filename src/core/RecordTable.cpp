#include "core/RecordTable.h"

#include "core/FieldCipher.h"
#include "core/FileHandle.h"
#include "core/IoError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sodium.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cardrel {

namespace {

constexpr std::size_t FullFileSize = RecordTable::Capacity * PasswordRecord::Size;

IoError tooManyRecords()
{
    return IoError(
        IoError::TooManyRecords, "The data file holds more records than Cardrel can keep: at most 300 records.");
}

// Reads into the buffer, stopping early only at the end of the file; the number of bytes read.
std::size_t readFully(int fd, std::span<unsigned char> buffer)
{
    std::size_t total = 0;
    while (total < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + total, buffer.size() - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw IoError::fromErrno(errno);
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

// The size of an open data file, refused before anything is read when no table, sealed or not,
// can hold it.
std::size_t loadableSize(int fd)
{
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        throw IoError::fromErrno(errno);
    if (!S_ISREG(info.st_mode))
        throw IoError(IoError::FileAccessDenied);
    if (static_cast<std::size_t>(info.st_size) > FullFileSize + SealedFile::Overhead)
        throw tooManyRecords();
    return static_cast<std::size_t>(info.st_size);
}

struct FileBytes {
    std::vector<unsigned char> bytes;
    // What the file measured when opened; more than was read when another process cut it short.
    std::size_t measured = 0;
};

// The whole file, or nothing when there is no file at the path.
std::optional<FileBytes> readDataFile(const std::string &path, RecordTable::Open mode)
{
    // Not blocking, so that a pipe in the file's place is refused below instead of waiting for a writer.
    const int access = mode == RecordTable::Open::ForWriting ? O_RDWR : O_RDONLY;
    FileHandle file(::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen() && errno == ENOENT)
        return std::nullopt;
    if (!file.isOpen())
        throw IoError::fromErrno(errno);
    FileBytes read;
    read.measured = loadableSize(file.fd());
    read.bytes.resize(read.measured);
    read.bytes.resize(readFully(file.fd(), read.bytes));
    if (!file.close())
        throw IoError::fromErrno(errno);
    return read;
}

// Unsealed images hold the records under the field cipher only; they are wiped all the same.
void wipe(std::vector<unsigned char> &bytes)
{
    sodium_memzero(bytes.data(), bytes.size());
}

} // namespace

bool RecordTable::createDataFile(const std::string &path, const FieldCipher &cipher, const std::string &headerNotes)
{
    PasswordRecord &header = m_records[0];
    header.setFields({ HeaderText, HeaderText, HeaderText, headerNotes });
    header.transform(cipher);
    // A new data file, readable by its owner only, whatever file it replaces.
    return writeImage(path, header.bytes(), SafeFile::Permissions::OwnerOnly);
}

bool RecordTable::loadDataFile(const std::string &path, const FieldCipher &cipher, Open mode)
{
    if (!cipher.hasKey())
        throw std::logic_error("The data file is loaded before the key is set");
    std::optional<FileBytes> file = readDataFile(path, mode);
    if (!file)
        return false;
    if (!SealedFile::isSealed(file->bytes)) {
        loadImage(file->bytes, cipher);
        // The file is read as long as it was when measured; one that another process cut short
        // meanwhile fails as a short file does.
        if (file->bytes.size() != file->measured)
            throw IoError(IoError::ReadBeyondEnd);
        return true;
    }
    SealedFile::Opened opened = m_sealKey ? SealedFile::open(file->bytes, *m_sealKey) : SealedFile::Opened {};
    if (opened.status != SealedFile::Status::Opened)
        throw IoError(IoError::SealedFileUnopened,
            SealedFile::problem(m_sealKey ? opened.status : SealedFile::Status::WrongPassword, path));
    loadImage(opened.plain, cipher);
    wipe(opened.plain);
    return true;
}

bool RecordTable::isSealedFile(const std::string &path)
{
    try {
        return sealInfo(path).sealed;
    } catch (const IoError &) {
        return false;
    }
}

RecordTable::SealInfo RecordTable::sealInfo(const std::string &path)
{
    const std::optional<FileBytes> file = readDataFile(path, Open::ForReading);
    if (!file)
        throw IoError(IoError::FileNotFound);
    SealInfo info;
    info.sealed = SealedFile::isSealed(file->bytes);
    if (info.sealed)
        info.headerStatus = SealedFile::readCost(file->bytes, info.cost);
    return info;
}

SealedFile::Status RecordTable::loadSealedFile(
    const std::string &path, std::string_view password, const FieldCipher &cipher, Open mode)
{
    std::optional<FileBytes> file = readDataFile(path, mode);
    if (!file)
        throw IoError(IoError::FileNotFound);
    SealedFile::Opened opened = SealedFile::open(file->bytes, password);
    if (opened.status != SealedFile::Status::Opened)
        return opened.status;
    loadImage(opened.plain, cipher);
    wipe(opened.plain);
    m_sealKey = std::move(opened.key);
    return SealedFile::Status::Opened;
}

void RecordTable::seal(SealKey key)
{
    m_sealKey = std::make_unique<SealKey>(std::move(key));
}

void RecordTable::unseal() noexcept
{
    m_sealKey.reset();
}

bool RecordTable::headerCheck() const
{
    const RecordFields header = m_records[0].fields();
    return header.name == HeaderText && header.login == HeaderText;
}

bool RecordTable::headerShapeCheck() const
{
    const RecordFields header = m_records[0].fields();
    const std::size_t length = std::string_view(HeaderText).size();
    return m_recordCount > 0 && header.name.size() == length && header.login.size() == length;
}

bool RecordTable::saveDataFile(const std::string &path, int lastIndex, const FieldCipher &cipher)
{
    if (lastIndex >= Capacity)
        return false;
    // Enciphered in a copy: the table keeps its clear text, so a second save without a fresh
    // set record still writes cipher text, never the records in clear.
    const auto count = static_cast<std::size_t>(std::max(lastIndex + 1, 0));
    std::vector<PasswordRecord> enciphered(m_records.begin(), m_records.begin() + count);
    for (PasswordRecord &record : enciphered)
        record.transform(cipher);
    const std::span<const unsigned char> image { reinterpret_cast<const unsigned char *>(enciphered.data()),
        count * PasswordRecord::Size };
    return writeImage(path, image);
}

void RecordTable::setRecord(int index, const RecordFields &fields)
{
    checkIndex(index);
    m_records[index].setFields(fields);
}

RecordFields RecordTable::getRecord(int index) const
{
    checkIndex(index);
    return m_records[index].fields();
}

void RecordTable::setWriteCall(SafeFile::WriteCall write)
{
    m_file = SafeFile(std::move(write));
}

void RecordTable::checkIndex(int index)
{
    if (index < 0 || index >= Capacity)
        throw std::out_of_range("Record index " + std::to_string(index) + " is outside the record table");
}

std::span<unsigned char> RecordTable::recordBytes() noexcept
{
    // The records lie back to back like the file's, so the table reads and writes as one run.
    static_assert(sizeof(PasswordRecord) == PasswordRecord::Size);
    return { reinterpret_cast<unsigned char *>(m_records.data()), m_records.size() * PasswordRecord::Size };
}

// The image as the whole new file, sealed under the key when the table has one.
bool RecordTable::writeImage(
    const std::string &path, std::span<const unsigned char> image, SafeFile::Permissions permissions)
{
    if (!m_sealKey)
        return m_file.replace(path, image, permissions);
    return m_file.replace(path, SealedFile::seal(image, *m_sealKey), permissions);
}

// Records as a file holds them: the whole ones deciphered into the table, then a part record, if
// any, refused as a short file.
void RecordTable::loadImage(std::span<const unsigned char> image, const FieldCipher &cipher)
{
    if (image.size() > FullFileSize)
        throw tooManyRecords();
    const std::size_t wholeRecords = image.size() / PasswordRecord::Size;
    std::copy_n(image.begin(), wholeRecords * PasswordRecord::Size, recordBytes().begin());
    decipher(wholeRecords, cipher);
    if (image.size() % PasswordRecord::Size != 0)
        throw IoError(IoError::ReadBeyondEnd);
    m_recordCount = static_cast<int>(wholeRecords);
}

void RecordTable::decipher(std::size_t count, const FieldCipher &cipher)
{
    for (std::size_t k = 0; k < count; ++k)
        m_records[k].transform(cipher);
}

} // namespace cardrel
