#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cardrel {

// How hard the key of a sealed file is to derive: Argon2id's passes and memory, stored in the file
// so that any machine opens what another sealed.
struct SealCost {
    std::uint32_t opsLimit = 0;
    std::uint32_t memLimitKiB = 0;

    bool operator==(const SealCost &) const = default;
};

// The key a sealed file is opened and saved with. It is derived once and kept for the run, in
// memory locked against swapping, and wiped when the key goes.
class SealKey {
public:
    static constexpr std::size_t SaltSize = 16;
    using Salt = std::array<unsigned char, SaltSize>;

    // A key under a fresh salt, for a file sealed now or whose password changes.
    static SealKey derive(std::string_view password, SealCost cost);
    // The key of a file sealed under this salt and cost.
    static SealKey derive(std::string_view password, SealCost cost, const Salt &salt);
    // The cost that takes about `target` to derive on this machine, with at least 64 MiB of memory.
    static SealCost calibrate(std::chrono::milliseconds target = std::chrono::milliseconds(500));

    SealKey(SealKey &&) noexcept;
    SealKey &operator=(SealKey &&) noexcept;
    ~SealKey();

    SealCost cost() const noexcept { return m_cost; }
    const Salt &salt() const noexcept { return m_salt; }

private:
    friend class SealedFile;
    struct Secret;

    SealKey(SealCost cost, const Salt &salt);
    const unsigned char *bytes() const noexcept;

    SealCost m_cost;
    Salt m_salt {};
    std::unique_ptr<Secret> m_secret;
};

// A data file enciphered as a whole: the ordinary file, byte for byte, under XChaCha20-Poly1305
// with an Argon2id key, behind a header of magic, format, cost, salt, key check and nonce. Its
// length is never a whole number of records, so a reader of ordinary files refuses it as cut short.
class SealedFile {
public:
    static constexpr std::string_view Magic = "CRDLSEAL";
    static constexpr std::uint8_t Format = 1;
    static constexpr std::size_t CheckSize = 16;
    static constexpr std::size_t NonceSize = 24;
    static constexpr std::size_t HeaderSize = 8 + 1 + 4 + 4 + SealKey::SaltSize + CheckSize + NonceSize;
    static constexpr std::size_t TagSize = 16;
    // What sealing adds to the ordinary file.
    static constexpr std::size_t Overhead = HeaderSize + TagSize;

    enum class Status {
        Opened,
        WrongPassword,
        // Not what a seal wrote: a changed or missing byte anywhere. Never a wrong password.
        Damaged,
        // Sealed by a later version, in a format this one does not know.
        UnknownFormat,
    };

    struct Opened {
        Status status = Status::Damaged;
        std::vector<unsigned char> plain;
        std::unique_ptr<SealKey> key;
    };

    // What to tell the user when the sealed file at the path did not open for the status's reason.
    static std::string problem(Status status, const std::string &path);

    // Whether the bytes are a sealed file, whole or damaged, rather than an ordinary data file.
    static bool isSealed(std::span<const unsigned char> bytes);
    // The cost a sealed file's header names, read without the password. Opened when the header is
    // whole and the cost is set; Damaged or UnknownFormat, the cost left alone, when it is not.
    static Status readCost(std::span<const unsigned char> bytes, SealCost &cost);
    // Derives the key from the file's salt and cost, then opens it.
    static Opened open(std::span<const unsigned char> bytes, std::string_view password);
    // Opens a file sealed under this key's salt and cost without deriving it again; the result
    // carries no key. A file sealed since under another salt or cost is a wrong password here.
    static Opened open(std::span<const unsigned char> bytes, const SealKey &key);
    // The ordinary file sealed under the key, with a fresh nonce.
    static std::vector<unsigned char> seal(std::span<const unsigned char> plain, const SealKey &key);

private:
    static Opened unsealWith(std::span<const unsigned char> bytes, const SealKey &key);
};

} // namespace cardrel
