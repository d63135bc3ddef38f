#include "core/PasswordVerifier.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace cardrel::PasswordVerifier {

namespace {

constexpr std::size_t SaltSize = crypto_pwhash_SALTBYTES;
constexpr std::size_t HashSize = 32;
using Bytes = std::array<unsigned char, SaltSize + HashSize>;
// Base64 without padding: every character lies in the field cipher's alphabet, so all are enciphered.
constexpr int Variant = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
constexpr std::size_t EncodedSize = sodium_base64_ENCODED_LEN(SaltSize + HashSize, Variant) - 1;
// About ten milliseconds on an ordinary desktop: felt by no one at the login, costly to guess at.
constexpr unsigned long long OpsLimit = 2;
constexpr std::size_t MemLimit = 8u << 20;

void initialise()
{
    if (sodium_init() < 0)
        throw std::runtime_error("The cryptography library could not be started.");
}

void hash(std::string_view password, const unsigned char *salt, unsigned char *out)
{
    if (crypto_pwhash(
            out, HashSize, password.data(), password.size(), salt, OpsLimit, MemLimit, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("Not enough memory to check the access password.");
}

} // namespace

std::string make(std::string_view password)
{
    initialise();
    Bytes bytes {};
    randombytes_buf(bytes.data(), SaltSize);
    hash(password, bytes.data(), bytes.data() + SaltSize);
    std::string encoded(EncodedSize + 1, '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), bytes.data(), bytes.size(), Variant);
    encoded.pop_back();
    return std::string(Tag) + encoded;
}

bool present(std::string_view headerNotes)
{
    return headerNotes.starts_with(Tag);
}

Result check(std::string_view headerNotes, std::string_view password)
{
    if (!present(headerNotes))
        return Result::None;
    // The tag deciphers right under any key that passes the header check; the rest deciphers right only
    // under the whole password, so a rest that does not even decode is a wrong password too.
    const std::string_view encoded = headerNotes.substr(Tag.size());
    Bytes bytes {};
    std::size_t decoded = 0;
    if (encoded.size() != EncodedSize
        || sodium_base642bin(
               bytes.data(), bytes.size(), encoded.data(), encoded.size(), nullptr, &decoded, nullptr, Variant)
            != 0
        || decoded != bytes.size())
        return Result::Mismatch;
    initialise();
    std::array<unsigned char, HashSize> computed {};
    hash(password, bytes.data(), computed.data());
    return sodium_memcmp(computed.data(), bytes.data() + SaltSize, HashSize) == 0 ? Result::Match : Result::Mismatch;
}

} // namespace cardrel::PasswordVerifier
