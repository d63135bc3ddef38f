#pragma once

#include "core/LockedAllocator.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cardrel {

// The reciprocal keyed substitution applied to every field of the data file. The same
// transform deciphers on load and enciphers on save.
//
// A text byte outside the alphabet passes through unchanged while the key position still
// advances for it; a key byte outside the alphabet stands for alphabet index (byte value mod 97).
// So the transform keeps the length, is its own inverse for every byte value and turns no
// byte into a zero byte (a zero byte stays a zero byte).
class FieldCipher {
public:
    static constexpr std::string_view BaseAlphabet
        = "c=v-,~^S`W[#*}RYZFM@C5q067bmdD<&L%a9 A(8/kNyEPh'\\xtVgJow2OipU)jB_]Q?f;1XT:!>re|Ilnu$+GHKs{3z.4";
    static constexpr int AlphabetSize = 97;

    // Makes the password the current key. An empty password is refused (std::invalid_argument).
    void setKey(std::string_view password);
    bool hasKey() const noexcept;

    // The text transformed under the current key, starting at the key's first character.
    // Throws std::logic_error when no key has been set.
    std::string transform(std::string_view text) const;
    // The same transform, done in place.
    void transformInPlace(std::span<unsigned char> text) const;

    // The 97 characters: the base alphabet, carriage return, line feed, double quote.
    static const std::string &alphabet();

private:
    using KeyIndexes = std::vector<unsigned char, LockedAllocator<unsigned char>>;

    // The key's alphabet indexes repeated over at least a whole field, so that a field is
    // transformed in one run without wrapping the key at every step.
    KeyIndexes m_keyIndexes;
};

} // namespace cardrel
