#include "core/FieldCipher.h"

#include "core/CipherKernel.h"

#include <algorithm>
#include <stdexcept>

namespace cardrel {

namespace {

// The longest field is 1000 characters and its zero byte; a run of key indexes at least this
// long covers any field in one piece.
constexpr std::size_t ShortestKeyRun = 1024;

unsigned char keyIndex(unsigned char keyChar)
{
    const int position = cipherkernel::positionOf(keyChar);
    return static_cast<unsigned char>(position < 0 ? keyChar % FieldCipher::AlphabetSize : position);
}

} // namespace

void FieldCipher::setKey(std::string_view password)
{
    if (password.empty())
        throw std::invalid_argument("The access password must not be empty");
    // A whole number of key turns, so that each run starts again at the key's first character.
    const std::size_t turns = (ShortestKeyRun + password.size() - 1) / password.size();
    KeyIndexes indexes;
    indexes.reserve(turns * password.size());
    for (std::size_t turn = 0; turn < turns; ++turn) {
        for (const char c : password)
            indexes.push_back(keyIndex(static_cast<unsigned char>(c)));
    }
    m_keyIndexes = std::move(indexes);
}

bool FieldCipher::hasKey() const noexcept
{
    return !m_keyIndexes.empty();
}

std::string FieldCipher::transform(std::string_view text) const
{
    std::string result(text);
    transformInPlace({ reinterpret_cast<unsigned char *>(result.data()), result.size() });
    return result;
}

void FieldCipher::transformInPlace(std::span<unsigned char> text) const
{
    if (!hasKey())
        throw std::logic_error("The field cipher has no key");
    const cipherkernel::Substitute substitute = cipherkernel::best();
    const std::size_t run = m_keyIndexes.size();
    for (std::size_t done = 0; done < text.size(); done += run)
        substitute(text.data() + done, m_keyIndexes.data(), std::min(run, text.size() - done));
}

const std::string &FieldCipher::alphabet()
{
    static const std::string text = std::string(BaseAlphabet) + "\r\n\"";
    return text;
}

} // namespace cardrel
