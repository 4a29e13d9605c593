// Reserving the large text buffers of the log tools. A day of logs fills hundreds of megabytes; the
// kernel is asked to back such a buffer with huge pages, which spares one page fault per 4 KB as it
// fills (most of the run time on a loaded virtual machine). Only a hint: where the kernel declines,
// nothing changes.
#pragma once

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace varnel {

inline void AdviseHugePages(const void* data, size_t bytes) {
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    if (bytes < 2 * kHuge) return;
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
