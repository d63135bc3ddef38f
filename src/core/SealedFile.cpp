/*
 * Seals a data-file image with XChaCha20-Poly1305 under a key that Argon2id derives from the
 * access password, and opens such seals again. The header holds the magic, a format byte, the
 * passes and memory cost, a salt whose last bytes check the header, a keyed hash of the key, and
 * the nonce. The whole header is the cipher's additional data. SealKey keeps the cost, the salt
 * and the key in locked memory. open derives a key, or reuses one whose cost and salt match the
 * header, and unsealWith tells a wrong password from damage.
 */
#include "core/SealedFile.h"

#include "core/PasswordRecord.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace cardrel {

namespace {

constexpr std::size_t KeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
static_assert(SealedFile::NonceSize == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(SealedFile::TagSize == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(SealKey::SaltSize == crypto_pwhash_SALTBYTES);

// Where each part of the header lies.
constexpr std::size_t FormatAt = SealedFile::Magic.size();
// One format byte, then four bytes each of passes and memory, then the salt, the key check and the
// nonce.
constexpr std::size_t OpsAt = FormatAt + 1;
constexpr std::size_t MemAt = OpsAt + 4;
constexpr std::size_t SaltAt = MemAt + 4;
constexpr std::size_t CheckAt = SaltAt + SealKey::SaltSize;
constexpr std::size_t NonceAt = CheckAt + SealedFile::CheckSize;
static_assert(NonceAt + SealedFile::NonceSize == SealedFile::HeaderSize);

// The salt's last bytes check the format, the cost and the salt's random bytes, so that a damaged
// header is told from a wrong password without the key.
constexpr std::size_t SaltCheckSize = 4;
// Of the 16 salt bytes, 12 are random and the last 4 are the header check.
constexpr std::size_t SaltRandomSize = SealKey::SaltSize - SaltCheckSize;

// Hashed with the derived key as the hash's key, so the stored check depends on the key alone and
// can be compared before any decryption.
constexpr std::string_view KeyCheckLabel = "Cardrel sealed data file key check";
// 64 MiB, which every new seal asks for; calibrate varies only the passes.
constexpr std::uint32_t SealMemoryKiB = 64 * 1024;
// Beyond what any seal of ours asks for: a header asking more is not ours, and is not obeyed.
constexpr std::uint32_t MaxOps = 1024;
// 4 GiB, counted in KiB.
constexpr std::uint32_t MaxMemoryKiB = 4 * 1024 * 1024;

void initialise()
{
    // Each public entry calls this before it uses the library; sodium_init may be called again
    // after it has succeeded.
    if (sodium_init() < 0)
        throw std::runtime_error("The cryptography library could not be started.");
}

// Little-endian: 0x01020304 is stored as 04 03 02 01.
void putU32(unsigned char *at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t getU32(const unsigned char *at)
{
    std::uint32_t value = 0;
    // Reads the bytes in putU32's order, last byte first, so getU32 gives back the value that
    // putU32 stored.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

// Bounds a header's cost before any key is derived, so damaged or foreign bytes cannot ask
// Argon2id for passes or memory beyond MaxOps and MaxMemoryKiB.
bool costAllowed(SealCost cost)
{
    return cost.opsLimit >= crypto_pwhash_OPSLIMIT_MIN && cost.opsLimit <= MaxOps
        && cost.memLimitKiB >= crypto_pwhash_MEMLIMIT_MIN / 1024 && cost.memLimitKiB <= MaxMemoryKiB;
}

std::array<unsigned char, SaltCheckSize> saltCheck(const unsigned char *header)
{
    // Format, cost and the salt's random bytes lie one after another.
    std::array<unsigned char, crypto_generichash_BYTES_MIN> digest {};
    // Hashes from the format byte through the random salt bytes, 1 + 4 + 4 + 12 = 21 bytes; the
    // first four bytes of the digest become the check.
    crypto_generichash(digest.data(), digest.size(), header + FormatAt, SaltAt + SaltRandomSize - FormatAt, nullptr, 0);
    std::array<unsigned char, SaltCheckSize> check {};
    std::copy_n(digest.begin(), SaltCheckSize, check.begin());
    return check;
}

bool saltCheckHolds(std::span<const unsigned char> header)
{
    const auto expected = saltCheck(header.data());
    return std::equal(expected.begin(), expected.end(), header.begin() + SaltAt + SaltRandomSize);
}

std::array<unsigned char, SealedFile::CheckSize> keyCheck(const unsigned char *key)
{
    std::array<unsigned char, SealedFile::CheckSize> check {};
    crypto_generichash(check.data(), check.size(), reinterpret_cast<const unsigned char *>(KeyCheckLabel.data()),
        KeyCheckLabel.size(), key, KeySize);
    return check;
}

bool decrypt(std::span<const unsigned char> header, std::span<const unsigned char> sealed, const unsigned char *key,
    std::vector<unsigned char> &plain)
{
    // readHeader has already required at least Overhead bytes, so the tag fits; the plain text is
    // the cipher text less the tag.
    plain.resize(sealed.size() - SealedFile::TagSize);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, sealed.data(), sealed.size(),
            header.data(), header.size(), header.data() + NonceAt, key)
        == 0)
        return true;
    // A failed decryption hands back no part of the plain text.
    plain.clear();
    return false;
}

} // namespace

struct SealKey::Secret {
    // Locking keeps the key out of swap, and sodium_munlock zeroes it before unlocking. Copies are
    // refused, so the key stays in this one locked array.
    Secret() { sodium_mlock(key.data(), key.size()); }
    ~Secret() { sodium_munlock(key.data(), key.size()); }
    Secret(const Secret &) = delete;
    Secret &operator=(const Secret &) = delete;

    std::array<unsigned char, KeySize> key {};
};

SealKey::SealKey(SealCost cost, const Salt &salt)
    : m_cost(cost)
    , m_salt(salt)
    , m_secret(std::make_unique<Secret>())
{
}

// Moves hand over the Secret's pointer, so the key never leaves its locked array; a moved-from key
// has no Secret, and bytes() must not be called on it.
SealKey::SealKey(SealKey &&) noexcept = default;
SealKey &SealKey::operator=(SealKey &&) noexcept = default;
SealKey::~SealKey() = default;

const unsigned char *SealKey::bytes() const noexcept
{
    return m_secret->key.data();
}

SealKey SealKey::derive(std::string_view password, SealCost cost)
{
    // Only the format, cost and salt fields are filled, to compute the salt check; the rest of
    // this header array is scratch.
    initialise();
    std::array<unsigned char, SealedFile::HeaderSize> header {};
    header[FormatAt] = SealedFile::Format;
    putU32(header.data() + OpsAt, cost.opsLimit);
    putU32(header.data() + MemAt, cost.memLimitKiB);
    randombytes_buf(header.data() + SaltAt, SaltRandomSize);
    const auto check = saltCheck(header.data());
    std::copy(check.begin(), check.end(), header.begin() + SaltAt + SaltRandomSize);
    Salt salt {};
    std::copy_n(header.begin() + SaltAt, SaltSize, salt.begin());
    return derive(password, cost, salt);
}

SealKey SealKey::derive(std::string_view password, SealCost cost, const Salt &salt)
{
    initialise();
    SealKey key(cost, salt);
    // The memory cost is widened to size_t before the multiplication: 4194304 KiB times 1024 would
    // overflow 32 bits.
    if (crypto_pwhash(key.m_secret->key.data(), KeySize, password.data(), password.size(), salt.data(), cost.opsLimit,
            std::size_t { cost.memLimitKiB } * 1024, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("Not enough memory to derive the key of the sealed data file.");
    return key;
}

SealCost SealKey::calibrate(std::chrono::milliseconds target)
{
    // One pass timed; Argon2id's time grows with its passes, so the passes that fill the target follow.
    SealCost cost { 1, SealMemoryKiB };
    // Times one derivation at SealMemoryKiB. If it takes 250 ms and the target is 1000 ms, 4
    // passes follow; the divisor is at least 1 ms, and the result is clamped to 1..MaxOps.
    const auto start = std::chrono::steady_clock::now();
    derive("calibration", cost);
    const std::chrono::duration<double, std::milli> onePass = std::chrono::steady_clock::now() - start;
    const double passes = std::round(static_cast<double>(target.count()) / std::max(onePass.count(), 1.0));
    cost.opsLimit = static_cast<std::uint32_t>(std::clamp(passes, 1.0, static_cast<double>(MaxOps)));
    return cost;
}

std::string SealedFile::problem(Status status, const std::string &path)
{
    switch (status) {
    case Status::Opened:
        break;
    case Status::WrongPassword:
        return "The access password does not open the sealed data file " + path + ".";
    case Status::Damaged:
        return "The data file " + path
            + " is damaged: its sealed contents are not what Cardrel wrote. Nothing was changed. "
              "Restore the file from a backup copy.";
    case Status::UnknownFormat:
        return "The data file " + path + " was sealed by a later version of Cardrel, which this one cannot open.";
    }
    return {};
}

bool SealedFile::isSealed(std::span<const unsigned char> bytes)
{
    // Anything shorter than a seal's overhead is never taken as sealed.
    if (bytes.size() < Overhead)
        return false;
    if (std::equal(Magic.begin(), Magic.end(), bytes.begin()))
        return true;
    // A seal whose magic was damaged still has a seal's length and a salt that checks its header.
    return (bytes.size() - Overhead) % PasswordRecord::Size == 0 && saltCheckHolds(bytes.first(HeaderSize));
}

namespace {

// The cost and salt of a sealed file whose header is whole; the status says why when it is not.
SealedFile::Status readHeader(std::span<const unsigned char> bytes, SealCost &cost, SealKey::Salt &salt)
{
    using Status = SealedFile::Status;
    // A seal is the header, the tag and whole records, so the bytes beyond Overhead are a multiple
    // of PasswordRecord::Size, zero included.
    if (bytes.size() < SealedFile::Overhead || (bytes.size() - SealedFile::Overhead) % PasswordRecord::Size != 0)
        return Status::Damaged;
    const auto header = bytes.first(SealedFile::HeaderSize);
    // The salt check covers the format byte. A format byte changed by damage fails here, while a
    // later format carrying its own valid check reaches UnknownFormat below.
    if (!std::equal(SealedFile::Magic.begin(), SealedFile::Magic.end(), header.begin()) || !saltCheckHolds(header))
        return Status::Damaged;
    if (header[FormatAt] != SealedFile::Format)
        return Status::UnknownFormat;
    cost = { getU32(header.data() + OpsAt), getU32(header.data() + MemAt) };
    std::copy_n(header.begin() + SaltAt, SealKey::SaltSize, salt.begin());
    // A cost outside the allowed range counts as damage and is never used to derive a key.
    return costAllowed(cost) ? Status::Opened : Status::Damaged;
}

} // namespace

SealedFile::Status SealedFile::readCost(std::span<const unsigned char> bytes, SealCost &cost)
{
    SealCost read;
    SealKey::Salt salt {};
    // The caller's cost is written only when the header is whole; otherwise it keeps its value.
    const Status status = readHeader(bytes, read, salt);
    if (status == Status::Opened)
        cost = read;
    return status;
}

SealedFile::Opened SealedFile::open(std::span<const unsigned char> bytes, std::string_view password)
{
    initialise();
    SealCost cost;
    SealKey::Salt salt {};
    if (const Status status = readHeader(bytes, cost, salt); status != Status::Opened)
        return { status, {}, {} };
    // Held by pointer so that, on success, the derived key can move into the result for the caller
    // to keep.
    auto key = std::make_unique<SealKey>(SealKey::derive(password, cost, salt));
    Opened opened = unsealWith(bytes, *key);
    if (opened.status == Status::Opened)
        opened.key = std::move(key);
    return opened;
}

SealedFile::Opened SealedFile::open(std::span<const unsigned char> bytes, const SealKey &key)
{
    initialise();
    SealCost cost;
    SealKey::Salt salt {};
    if (const Status status = readHeader(bytes, cost, salt); status != Status::Opened)
        return { status, {}, {} };
    // Sealed anew since the key was derived, under another password or cost: this key cannot open it.
    if (cost != key.cost() || salt != key.salt())
        return { Status::WrongPassword, {}, {} };
    // A matching cost and salt means the same derivation, so the kept key skips the slow Argon2id
    // step.
    return unsealWith(bytes, key);
}

SealedFile::Opened SealedFile::unsealWith(std::span<const unsigned char> bytes, const SealKey &key)
{
    Opened opened;
    const auto header = bytes.first(HeaderSize);
    // Comparing the stored check tells a wrong password from a right one before any full
    // decryption.
    const auto check = keyCheck(key.bytes());
    const auto sealed = bytes.subspan(HeaderSize);
    if (std::equal(check.begin(), check.end(), header.begin() + CheckAt)) {
        if (decrypt(header, sealed, key.bytes(), opened.plain))
            opened.status = Status::Opened;
        return opened;
    }
    // The check differs: a wrong password, unless the key opens the file once the check it would
    // have written stands in for the stored one; then only the check was damaged.
    std::vector<unsigned char> repaired(header.begin(), header.end());
    // The header is authenticated, so decryption with the repaired header succeeds only when the
    // key is right and every other byte is untouched.
    std::copy(check.begin(), check.end(), repaired.begin() + CheckAt);
    std::vector<unsigned char> plain;
    opened.status = decrypt(repaired, sealed, key.bytes(), plain) ? Status::Damaged : Status::WrongPassword;
    // The trial plain text is wiped at once, and a damaged file's records are never handed back.
    sodium_memzero(plain.data(), plain.size());
    return opened;
}

std::vector<unsigned char> SealedFile::seal(std::span<const unsigned char> plain, const SealKey &key)
{
    initialise();
    // Room for the header, the records and the tag that encryption appends after them.
    std::vector<unsigned char> sealed(Overhead + plain.size());
    std::copy(Magic.begin(), Magic.end(), sealed.begin());
    sealed[FormatAt] = Format;
    putU32(sealed.data() + OpsAt, key.cost().opsLimit);
    putU32(sealed.data() + MemAt, key.cost().memLimitKiB);
    std::copy(key.salt().begin(), key.salt().end(), sealed.begin() + SaltAt);
    const auto check = keyCheck(key.bytes());
    std::copy(check.begin(), check.end(), sealed.begin() + CheckAt);
    // Every seal draws a new random nonce, which the 24-byte XChaCha20 nonce is large enough for.
    randombytes_buf(sealed.data() + NonceAt, NonceSize);
    unsigned long long length = 0;
    // The header is complete before this call and serves as the additional data, so any later
    // change to it fails decryption.
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + HeaderSize, &length, plain.data(), plain.size(),
        sealed.data(), HeaderSize, nullptr, sealed.data() + NonceAt, key.bytes());
    return sealed;
}

} // namespace cardrel
