#pragma once

#include <cstddef>
#include <new>

namespace cardrel {

namespace lockedpages {

// Whole pages of their own, locked against swapping and kept out of core files where the memory
// limit allows; where it refuses they are used all the same.
void *allocate(std::size_t bytes);
// Wipes the pages before handing them back.
void release(void *pages, std::size_t bytes) noexcept;

} // namespace lockedpages

// Keeps a container's elements (the access key, the decrypted records) out of swap, and wipes them
// when the container lets them go: on growing, on destruction, at the end of the program.
template <typename T> class LockedAllocator {
public:
    using value_type = T;

    LockedAllocator() = default;
    template <typename U> LockedAllocator(const LockedAllocator<U> &) noexcept { }

    T *allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(lockedpages::allocate(count * sizeof(T)));
    }
    void deallocate(T *elements, std::size_t count) noexcept { lockedpages::release(elements, count * sizeof(T)); }

    template <typename U> bool operator==(const LockedAllocator<U> &) const noexcept { return true; }
};

} // namespace cardrel
