/*
 * Reads ASCII DXF group lines. It trims and parses values, keeps the bytes of a file, and moves a
 * cursor over its lines, records and sections. TDxfFileBytes::Open copies a regular file into a
 * private anonymous region and fills only its first window. After that, TDxfCursor::NextLine calls
 * Advance to read further windows with pread and to release pages behind the cursor with madvise.
 * Keep stops that release from reaching the record being read. Files that are not regular are read
 * whole into a string, and the cursor then never calls Advance. NextRecord, NextSection and
 * FindSection are built on NextLine.
 */
#include "drawing_io/DxfGroups.h"

#include "platform/LargeBuffer.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

std::string_view TrimBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsTrimmed(s[b]))
        ++b;
    while (e > b && IsTrimmed(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

void TrimBlanks(std::string& s) {
    const std::string_view t = TrimBlanks(std::string_view(s));
    // t views into s, so the pointer difference counts the leading blanks; for "  ab \r" it is 2.
    // The tail is erased first so that offset stays valid: erase(4) gives "  ab", then erase(0, 2)
    // gives "ab".
    const std::size_t offset = static_cast<std::size_t>(t.data() - s.data());
    s.erase(offset + t.size());
    s.erase(0, offset);
}

int DxfAtol(std::string_view text) {
    std::size_t i = 0;
    // Skips a space and every byte from tab to carriage return, like isspace in the C locale.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double DxfAtof(std::string_view text) {
    // Plain decimal values, which is what DXF writers put there, go through from_chars; whatever it
    // does not take whole (a '+' sign, hexadecimal, leading blanks, trailing text) goes through the
    // C scanner. Both round correctly, so the result is the same either way.
    double value = 0.0;
    if (!text.empty() && text.front() != '+') {
        auto res = std::from_chars(text.data(), text.data() + text.size(), value);
        if (res.ec == std::errc() && res.ptr == text.data() + text.size() && std::isfinite(value))
            return value;
    }
    if (ScanDoubles(text, &value, 1, true) != 1) return 0.0;
    return value;
}

namespace {

std::size_t WholePages(std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages, at least one. With 4096-byte pages, 5000 becomes 8192 and 0
    // becomes 4096.
    return std::max<std::size_t>(1, (bytes + page - 1) / page) * page;
}

} // namespace

TDxfFileBytes::TDxfFileBytes(std::size_t window, std::size_t keepBehind)
    : window_(WholePages(window)), keepBehind_(WholePages(keepBehind)) {}

TDxfFileBytes::~TDxfFileBytes() {
    if (region_) munmap(region_, size_);
    if (fd_ >= 0) ::close(fd_);
}

bool TDxfFileBytes::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // A failed stat or an empty file falls through to the whole read below.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const std::size_t size = static_cast<std::size_t>(st.st_size);
        void* region =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region != MAP_FAILED) {
            fd_ = fd;
            region_ = static_cast<char*>(region);
            AdviseHugePages(region_, size);
            data_ = region_;
            size_ = size;
            Load(0, std::min(window_, size_));
            return true;
        }
    }
    // Not a regular file, or no region: read it whole.
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        copy_.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    data_ = copy_.data();
    size_ = copy_.size();
    return true;
}

// Reads [from, to) of the file into the region; what the file no longer holds stays zero.
void TDxfFileBytes::Load(std::size_t from, std::size_t to) {
    while (from < to) {
        const ssize_t n = ::pread(fd_, region_ + from, to - from, static_cast<off_t>(from));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended early. The rest of the range keeps its zero bytes, and the
        // cursor reads them as part of a line.
        if (n <= 0) break;
        from += static_cast<std::size_t>(n);
    }
}

const char* TDxfFileBytes::Advance(const char* at, const char* need) {
    if (!region_) return data_ + size_;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // The page holding the cursor, capped at the size. With 4096-byte pages, a cursor at byte
    // 10000 gives 8192.
    const std::size_t offset = std::min(static_cast<std::size_t>(at - data_) / page * page, size_);
    const std::size_t wanted = std::max(offset + window_, static_cast<std::size_t>(need - data_));
    const std::size_t end = std::min(wanted, size_);
    // Stepping outside the loaded range drops all of it, so the range always stays one contiguous
    // run of bytes.
    if (offset < loadedBegin_ || offset > loadedEnd_) {
        // A later pass went back, or a jump ahead: start a new loaded range there.
        if (loadedEnd_ > loadedBegin_)
            madvise(region_ + loadedBegin_, loadedEnd_ - loadedBegin_, MADV_DONTNEED);
        loadedBegin_ = loadedEnd_ = offset;
    }
    if (end > loadedEnd_) {
        Load(loadedEnd_, end);
        loadedEnd_ = end;
    }
    // Released up to keepBehind_ before the cursor, and never past the kept offset.
    const std::size_t behind = std::min(offset - std::min(offset, keepBehind_), keepFrom_);
    if (behind > loadedBegin_ + std::min(kReleaseStep, keepBehind_)) {
        const std::size_t upTo = behind / page * page;
        madvise(region_ + loadedBegin_, upTo - loadedBegin_, MADV_DONTNEED);
        loadedBegin_ = upTo;
    }
    return data_ + loadedEnd_;
}

bool TDxfCursor::NextLine(std::string_view& line, std::string_view* raw) {
    if (p_ >= end_) return false;
    // For a file, ahead_ starts at data_ and Seek sets it back there, so the first line after
    // either loads pages. An in-memory cursor has ahead_ at end_ and never reaches this call.
    if (p_ >= ahead_) ahead_ = file_->Advance(p_, p_);
    const char* lf = static_cast<const char*>(std::memchr(p_, '\n', static_cast<std::size_t>(ahead_ - p_)));
    // The search goes on from the old end, not from p_, and asks for at least one byte more each
    // time.
    while (!lf && ahead_ < end_) { // the line runs past the bytes read in so far
        const char* from = ahead_;
        ahead_ = file_->Advance(p_, ahead_ + 1);
        lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(ahead_ - from)));
    }
    const char* stop = lf ? lf : end_;
    std::string_view whole(p_, static_cast<std::size_t>(stop - p_));
    const char* next = lf ? lf + 1 : end_;
    passed_ += static_cast<std::size_t>(next - p_);
    p_ = next;
    line = TrimBlanks(whole);
    if (raw) {
        // raw loses only one trailing carriage return. Inner and leading blanks stay in it.
        if (!whole.empty() && whole.back() == '\r') whole.remove_suffix(1);
        *raw = whole;
    }
    return true;
}

bool TDxfCursor::NextRecord(std::string_view& type) {
    // pending_ means ReadGroupList already consumed the "0" code. Otherwise the rest of the record
    // is skipped as code/value pairs.
    if (!pending_) {
        for (;;) {
            std::string_view code, value;
            if (!NextLine(code)) return false;
            if (code == "0") break;
            if (code == "SECTION") metSectionStart_ = true;
            if (!NextLine(value)) return false;
        }
    }
    pending_ = false;
    // Pins the type line's offset, so every line of this record stays loaded while a converter
    // reads it.
    if (file_) file_->Keep(static_cast<std::size_t>(p_ - data_));
    if (!NextLine(type)) return false;
    NoteRecordType(type);
    return true;
}

bool TDxfCursor::NextSection(std::string_view& name) {
    if (file_) file_->Keep(TDxfFileBytes::kKeepNone);
    std::string_view line;
    bool afterZero = false; // the previous line read "0"
    while (NextLine(line)) {
        // Any line after a "0" counts, not only code positions, so the scan finds sections even
        // when the pairs are out of step. The skipped line is the "2" code in front of the name.
        if (afterZero && line == "SECTION") {
            std::string_view skipped;
            if (!NextLine(skipped) || !NextLine(name)) return false;
            pending_ = false;
            return true;
        }
        afterZero = line == "0";
    }
    return false;
}

bool TDxfCursor::FindSection(std::string_view name, std::size_t start) {
    // Seek clears the pending record start and the kept offset.
    Seek(start);
    std::string_view found;
    while (NextSection(found))
        if (found == name) return true;
    return false;
}

} // namespace varnel
