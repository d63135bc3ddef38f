// Feeds arbitrary bytes to the opening of a sealed data file under an arbitrary access password.
//
// Input: one byte n, n bytes of password (n may be 0), then the whole file.
//
// What must hold for every input:
// - bytes that are not a sealed file, whole or damaged, open as Damaged and nothing else;
// - whatever does not open gives no clear text and no key;
// - a file that opens gives back a whole number of records, and sealing that again under the key
//   it opened with opens once more, under the same password, to the same bytes.
// Seeds are sealed at the smallest cost libsodium allows, and a cost or salt the mutations touch
// fails the header's own check before any derivation, so inputs stay quick.

#include "core/PasswordRecord.h"
#include "core/SealedFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

using cardrel::PasswordRecord;
using cardrel::SealedFile;

namespace {

void require(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz_unseal: violated: %s\n", property);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size < 1u + data[0])
        return 0;
    const std::string_view password(reinterpret_cast<const char *>(data + 1), data[0]);
    const std::span<const unsigned char> file(data + 1 + data[0], size - 1 - data[0]);

    const SealedFile::Opened opened = SealedFile::open(file, password);
    if (!SealedFile::isSealed(file))
        require(opened.status == SealedFile::Status::Damaged, "what is not sealed opens as damaged");
    if (opened.status != SealedFile::Status::Opened) {
        require(opened.plain.empty() && !opened.key, "a file that does not open gives nothing");
        return 0;
    }
    require(opened.key != nullptr, "an opened file keeps its key");
    require(opened.plain.size() % PasswordRecord::Size == 0, "an opened file is whole records");
    const auto again = SealedFile::seal(opened.plain, *opened.key);
    const SealedFile::Opened reopened = SealedFile::open(again, password);
    require(reopened.status == SealedFile::Status::Opened, "a file sealed again opens under the same password");
    require(std::ranges::equal(reopened.plain, opened.plain), "a file sealed again gives the same bytes");
    return 0;
}
