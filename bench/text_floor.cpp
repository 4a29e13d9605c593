// The text floor of a batch conversion: reads a file of "name value value value" lines and writes
// each line's name and its three numbers again, tab-separated with CR LF, as a batch member does,
// with no arithmetic between: numbers parsed with std::from_chars, written with std::to_chars in
// fixed form, input and output in 64 KiB blocks. What a member spends beyond this is its own.
//
//   text_floor in.txt out.txt decimals decimals decimals      (out.txt may be /dev/null)
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kBlock = 65536;

struct Output {
    int fd;
    std::string buffer;
    bool failed = false;
    void Flush() {
        const char* p = buffer.data();
        std::size_t left = buffer.size();
        while (left > 0 && !failed) {
            const ssize_t n = ::write(fd, p, left);
            if (n <= 0)
                failed = true;
            else
                p += n, left -= std::size_t(n);
        }
        buffer.clear();
    }
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}

// One line: the name, then three numbers; false when it holds fewer.
bool Line(const char* p, const char* end, const int (&decimals)[3], Output& out) {
    while (p < end && IsSpace(*p))
        ++p;
    const char* name = p;
    while (p < end && !IsSpace(*p))
        ++p;
    const std::size_t start = out.buffer.size();
    out.buffer.append(name, std::size_t(p - name));
    for (int i = 0; i < 3; ++i) {
        while (p < end && IsSpace(*p))
            ++p;
        double v = 0;
        const auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) {
            out.buffer.resize(start);
            return false;
        }
        p = next;
        char text[64];
        const auto written =
            std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals[i]);
        out.buffer += '\t';
        out.buffer.append(text, written.ptr);
    }
    out.buffer += "\r\n";
    if (out.buffer.size() >= kBlock) out.Flush();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: text_floor in.txt out.txt decimals decimals decimals\n");
        return 2;
    }
    const int decimals[3] = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    const int in = ::open(argv[1], O_RDONLY);
    const int fd = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || fd < 0) {
        std::fprintf(stderr, "text_floor: cannot open %s\n", in < 0 ? argv[1] : argv[2]);
        return 1;
    }
    Output out{fd, {}};
    out.buffer.reserve(2 * kBlock);
    std::string block(kBlock, '\0');
    std::string carry; // a line cut by the end of a block
    long long lines = 0;
    for (;;) {
        const ssize_t n = ::read(in, block.data(), kBlock);
        if (n < 0) return 1;
        if (n == 0) break;
        const char* p = block.data();
        const char* end = p + n;
        while (p < end) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
            if (!eol) {
                carry.append(p, end);
                break;
            }
            if (!carry.empty()) {
                carry.append(p, eol);
                lines += Line(carry.data(), carry.data() + carry.size(), decimals, out);
                carry.clear();
            } else {
                lines += Line(p, eol, decimals, out);
            }
            p = eol + 1;
        }
    }
    if (!carry.empty()) lines += Line(carry.data(), carry.data() + carry.size(), decimals, out);
    out.Flush();
    const bool ok = !out.failed && ::close(fd) == 0;
    ::close(in);
    return ok && lines > 0 ? 0 : 1;
}
