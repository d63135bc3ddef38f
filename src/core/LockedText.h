#pragma once

#include "core/LockedAllocator.h"

#include <string_view>
#include <vector>

namespace cardrel {

// Text in locked memory, wiped when it goes: the access password's file bytes, which sealing the
// data file needs long after the login.
class LockedText {
public:
    LockedText() = default;
    explicit LockedText(std::string_view text)
        : m_bytes(text.begin(), text.end())
    {
    }

    std::string_view view() const noexcept { return { m_bytes.data(), m_bytes.size() }; }

private:
    std::vector<char, LockedAllocator<char>> m_bytes;
};

} // namespace cardrel
