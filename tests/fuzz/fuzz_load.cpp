// Feeds arbitrary bytes to the data-file loader under an arbitrary access password.
//
// Input: one byte n (1 or more), n bytes of password, then the whole data file.
//
// What must hold for every input:
// - the load succeeds exactly when the file is whole records and at most Capacity of them, and
//   otherwise fails with IoError "Read beyond end of file" or "too many records", nothing else;
// - every record read gives the fields the documented layout and substitution give, worked out
//   here independently, byte by byte, from the file's bytes;
// - saving what was loaded under the same key writes the very bytes that were read: the cipher is
//   its own inverse for every byte value and keeps zero bytes and lengths, so each field's text
//   lies at the same place before and after, and every byte outside the texts is carried along;
// - the table keeps its clear text through the save, and a reload of the saved file gives the same
//   record count, header check and fields.

#include "core/FieldCipher.h"
#include "core/IoError.h"
#include "core/PasswordRecord.h"
#include "core/RecordTable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using cardrel::FieldCipher;
using cardrel::IoError;
using cardrel::PasswordRecord;
using cardrel::RecordFields;
using cardrel::RecordTable;

namespace {

// The record layout as documented, kept apart from PasswordRecord's constants on purpose.
constexpr std::size_t NameField = 701;
constexpr std::size_t LoginField = 151;
constexpr std::size_t PasswordField = 101;
constexpr std::size_t NotesField = 1001;
constexpr std::size_t RecordSize = NameField + LoginField + PasswordField + NotesField;
static_assert(RecordSize == PasswordRecord::Size);

[[noreturn]] void fail(const char *property)
{
    std::fprintf(stderr, "fuzz_load: violated: %s\n", property);
    std::abort();
}

void require(bool holds, const char *property)
{
    if (!holds)
        fail(property);
}

// The two files every input goes through: made once in the system's temporary folder, removed
// when the run ends normally.
class ScratchFiles {
public:
    ScratchFiles()
        : m_input(make("load"))
        , m_saved(make("save"))
    {
    }
    ~ScratchFiles()
    {
        ::unlink(m_input.c_str());
        ::unlink(m_saved.c_str());
    }
    ScratchFiles(const ScratchFiles &) = delete;
    ScratchFiles &operator=(const ScratchFiles &) = delete;

    const std::string &input() const { return m_input; }
    const std::string &saved() const { return m_saved; }

private:
    static std::string make(const char *role)
    {
        const auto pattern = std::filesystem::temp_directory_path() / ("cardrel-fuzz-" + std::string(role) + "-XXXXXX");
        std::string path = pattern.string();
        const int fd = ::mkstemp(path.data());
        if (fd < 0) {
            std::perror("fuzz_load: mkstemp");
            std::abort();
        }
        ::close(fd);
        return path;
    }

    std::string m_input;
    std::string m_saved;
};

const ScratchFiles &scratch()
{
    static const ScratchFiles files;
    return files;
}

void writeFile(const std::string &path, std::span<const std::uint8_t> bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        std::perror("fuzz_load: open for writing");
        std::abort();
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            std::perror("fuzz_load: write");
            std::abort();
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    ::close(fd);
}

std::vector<std::uint8_t> readFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror("fuzz_load: open for reading");
        std::abort();
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 8192> chunk;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            std::perror("fuzz_load: read");
            std::abort();
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    ::close(fd);
    return bytes;
}

// Alphabet position of each byte value, -1 outside the alphabet.
const std::array<int, 256> &positions()
{
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t;
        t.fill(-1);
        const std::string &alphabet = FieldCipher::alphabet();
        for (std::size_t i = 0; i < alphabet.size(); ++i)
            t[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
        return t;
    }();
    return table;
}

// The substitution exactly as FieldCipher.h words it, one byte at a time: text position i uses key
// character i mod the key's length; a key character outside the alphabet counts as its value mod 97.
std::string decipher(std::string_view text, std::string_view key)
{
    const std::string &alphabet = FieldCipher::alphabet();
    const int size = FieldCipher::AlphabetSize;
    std::string clear(text);
    for (std::size_t i = 0; i < clear.size(); ++i) {
        const int p = positions()[static_cast<unsigned char>(clear[i])];
        if (p < 0)
            continue;
        const auto keyChar = static_cast<unsigned char>(key[i % key.size()]);
        const int k = positions()[keyChar] >= 0 ? positions()[keyChar] : keyChar % size;
        clear[i] = alphabet[static_cast<std::size_t>((k - p + size) % size)];
    }
    return clear;
}

// A zero-ended field's text: up to its zero byte, or the whole field when there is none.
std::string_view zeroEnded(std::string_view field)
{
    return field.substr(0, field.find('\0'));
}

// A counted field's text: the length byte, capped at what the field can hold, then the text.
std::string_view counted(std::string_view field)
{
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(field[0]), field.size() - 1);
    return field.substr(1, length);
}

RecordFields expectedFields(std::string_view record, std::string_view key)
{
    const std::string_view name = record.substr(0, NameField);
    const std::string_view login = record.substr(NameField, LoginField);
    const std::string_view password = record.substr(NameField + LoginField, PasswordField);
    const std::string_view notes = record.substr(NameField + LoginField + PasswordField, NotesField);
    return { decipher(zeroEnded(name), key), decipher(counted(login), key), decipher(counted(password), key),
        decipher(zeroEnded(notes), key) };
}

bool isHeader(const RecordFields &fields)
{
    return fields.name == RecordTable::HeaderText && fields.login == RecordTable::HeaderText;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || data[0] == 0 || size < 1u + data[0])
        return 0;
    const std::string key(reinterpret_cast<const char *>(data + 1), data[0]);
    const std::span<const std::uint8_t> file(data + 1 + data[0], size - 1 - data[0]);
    const std::string_view fileText(reinterpret_cast<const char *>(file.data()), file.size());

    const ScratchFiles &files = scratch();
    writeFile(files.input(), file);

    FieldCipher cipher;
    cipher.setKey(key);

    const std::size_t fullSize = RecordTable::Capacity * RecordSize;
    const bool loadable = file.size() % RecordSize == 0 && file.size() <= fullSize;
    RecordTable table;
    try {
        require(table.loadDataFile(files.input(), cipher), "an existing file loads or throws");
    } catch (const IoError &error) {
        require(!loadable, "a file of whole records, at most Capacity of them, loads");
        require(error.code() == (file.size() > fullSize ? IoError::TooManyRecords : IoError::ReadBeyondEnd),
            "a refused file is refused for its size: too many records, or a record cut short");
        return 0;
    }
    require(loadable, "a file cut short or too long is refused");

    const int count = table.recordCount();
    require(count == static_cast<int>(file.size() / RecordSize), "the record count is the file's records");

    std::vector<RecordFields> loaded;
    loaded.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        loaded.push_back(table.getRecord(i));
        const std::string_view record = fileText.substr(static_cast<std::size_t>(i) * RecordSize, RecordSize);
        require(loaded.back() == expectedFields(record, key), "a record reads as the layout and cipher describe");
    }
    if (count < RecordTable::Capacity)
        require(table.getRecord(count) == RecordFields {}, "no record past the file's end is filled");
    const bool header = table.headerCheck();
    require(header == (count > 0 && isHeader(loaded[0])), "the header check looks at record 0's name and login");

    require(table.saveDataFile(files.saved(), count - 1, cipher), "the loaded table saves");
    const std::vector<std::uint8_t> saved = readFile(files.saved());
    require(std::ranges::equal(saved, file), "load then save under the same key writes the same bytes");
    for (int i = 0; i < count; ++i)
        require(table.getRecord(i) == loaded[static_cast<std::size_t>(i)], "the table keeps its clear text on save");

    RecordTable reloaded;
    require(reloaded.loadDataFile(files.saved(), cipher), "the saved file loads");
    require(reloaded.recordCount() == count, "the reload has as many records");
    require(reloaded.headerCheck() == header, "the reload passes the header check as the first load did");
    for (int i = 0; i < count; ++i)
        require(reloaded.getRecord(i) == loaded[static_cast<std::size_t>(i)], "the reload reads the same fields");
    return 0;
}
