/*
 * Holds a text in memory from libsodium's guarded allocator and frees it with sodium_free on
 * destruction; a move hands the pointer over, leaving the source empty.
 */
#include "core/LockedText.h"

#include <sodium.h>

#include <cstring>
#include <new>
#include <utility>

namespace cardrel {

LockedText::LockedText(std::string_view text)
{
    if (sodium_init() < 0)
        throw std::bad_alloc();
    // sodium_malloc locks the pages, guards them, and sodium_free wipes them.
    m_data = static_cast<char *>(sodium_malloc(text.size() + 1));
    if (!m_data)
        throw std::bad_alloc();
    std::memcpy(m_data, text.data(), text.size());
    m_size = text.size();
}

LockedText::LockedText(LockedText &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
{
}

LockedText &LockedText::operator=(LockedText &&other) noexcept
{
    // Swapping instead of freeing leaves this object's former buffer to the other object's
    // destructor.
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    return *this;
}

LockedText::~LockedText()
{
    sodium_free(m_data);
}

} // namespace cardrel
