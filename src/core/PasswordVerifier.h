#pragma once

#include <string>
#include <string_view>

namespace cardrel::PasswordVerifier {

// The header record's notes field, unused by the format, may hold a salted Argon2id hash of the whole
// access password: the nine-character header check alone lets a password with a typing mistake after
// its ninth character open the file. The field is enciphered like every other, and known clear text
// gives away key characters, so nothing in it is predictable beyond a tag of nine characters.
inline constexpr std::string_view Tag = "CardrelV1";

enum class Result {
    None, // the notes do not begin with the tag: only the header check decides, as for every older file
    Match,
    Mismatch,
};

// New notes for the header record of a file under this password (random salt).
std::string make(std::string_view password);
Result check(std::string_view headerNotes, std::string_view password);
// Whether the notes carry a verifier at all; a file opened with a password has one that matched.
bool present(std::string_view headerNotes);

} // namespace cardrel::PasswordVerifier
