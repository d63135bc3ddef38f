#pragma once

#include <string>
#include <string_view>

namespace cardrel {

// The reciprocal keyed substitution applied to every field of the data file. The same
// transform deciphers on load and enciphers on save.
class FieldCipher {
public:
    static constexpr std::string_view BaseAlphabet =
        "c=v-,~^S`W[#*}RYZFM@C5q067bmdD<&L%a9 A(8/kNyEPh'\\xtVgJow2OipU)jB_]Q?f;1XT:!>re|Ilnu$+GHKs{3z.4";
    static constexpr int AlphabetSize = 97;

    // Makes the password the current key. An empty password is refused (std::invalid_argument).
    void setKey(std::string_view password);
    bool hasKey() const noexcept;

    // The text transformed under the current key, starting at the key's first character.
    // Throws std::logic_error when no key has been set.
    std::string transform(std::string_view text) const;

    // The 97 characters: the base alphabet, carriage return, line feed, double quote.
    static const std::string &alphabet();

private:
    std::string m_key;
};

} // namespace cardrel
