#pragma once

#include <cstddef>
#include <string_view>

namespace cardrel {

// Text kept in memory that is locked against swapping and wiped when it goes: the access
// password's file bytes, which sealing the data file needs long after the login.
class LockedText {
public:
    LockedText() = default;
    explicit LockedText(std::string_view text);
    LockedText(LockedText &&other) noexcept;
    LockedText &operator=(LockedText &&other) noexcept;
    ~LockedText();

    std::string_view view() const noexcept { return { m_data, m_size }; }

private:
    char *m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace cardrel
