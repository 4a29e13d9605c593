// Large buffers backed by huge pages. A buffer of hundreds of megabytes (a day of logs, the shapes of
// a large drawing) is asked to be backed by 2 MB pages, which spares one page fault per 4 KB as it
// fills (most of the run time on a loaded virtual machine). Only a hint: where the kernel declines,
// nothing changes.
#pragma once

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace varnel {

// Advises the whole 2 MB pages inside [data, data + bytes); nothing when there is none.
inline void AdviseHugePages(const void* data, size_t bytes) {
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

inline void ReserveLarge(std::string& text, size_t bytes) {
    text.reserve(bytes);
    AdviseHugePages(text.data(), text.capacity());
}

template <typename T> void ReserveLarge(std::vector<T>& items, size_t count) {
    items.reserve(count);
    AdviseHugePages(items.data(), items.capacity() * sizeof(T));
}

} // namespace varnel
