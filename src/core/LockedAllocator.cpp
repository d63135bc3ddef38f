#include "core/LockedAllocator.h"

#include <sodium.h>

#include <unistd.h>

namespace cardrel::lockedpages {

namespace {

std::size_t pageSize()
{
    static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// Locking works on whole pages; rounding up keeps another object's bytes off them, so that
// unlocking these never unlocks a neighbour.
std::size_t wholePages(std::size_t bytes)
{
    return (bytes + pageSize() - 1) / pageSize() * pageSize();
}

} // namespace

void *allocate(std::size_t bytes)
{
    const std::size_t size = wholePages(bytes);
    void *pages = ::operator new(size, std::align_val_t(pageSize()));
    // A refusal leaves ordinary memory, still wiped at the end.
    static_cast<void>(sodium_mlock(pages, size));
    return pages;
}

void release(void *pages, std::size_t bytes) noexcept
{
    if (pages == nullptr)
        return;
    const std::size_t size = wholePages(bytes);
    // Zeroes the whole run first, locked or not.
    sodium_munlock(pages, size);
    ::operator delete(pages, std::align_val_t(pageSize()));
}

} // namespace cardrel::lockedpages
