/*
 * Decodes a chunked HTTP body incrementally with a state machine whose position (state_,
 * remaining_, digits_, headerBytes_) lives in the object, so a header, a size or a data run may be
 * split across any number of Feed calls. Header and CR LF bytes are taken one at a time, while
 * data runs are copied to `out` in bulk. Fail records the reason and latches Malformed, which,
 * like End, stops all further decoding.
 */
#include "positioning/ChunkedDecoder.h"

#include <algorithm>
#include <limits>

namespace varnel {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

TChunkedDecoder::Result TChunkedDecoder::Fail(const char* what) {
    state_ = State::Malformed;
    error_ = what;
    return Result::Malformed;
}

TChunkedDecoder::Result TChunkedDecoder::Feed(const char* bytes, std::size_t size, std::string& out) {
    std::size_t at = 0;
    while (at < size && state_ != State::End && state_ != State::Malformed) {
        if (state_ == State::Data) {
            // Copies as much of the current chunk as this piece holds; the result is at most size
            // - at, so the narrowing cast cannot lose bits. Data is only entered with remaining_
            // above zero, because a zero size leads to End instead.
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, size - at));
            out.append(bytes + at, n);
            at += n;
            remaining_ -= n;
            if (remaining_ == 0) state_ = State::DataCr;
            continue;
        }
        const char c = bytes[at++];
        const bool inHeader = state_ == State::Size || state_ == State::SizeEnd || state_ == State::Extension;
        // CR bytes are not counted, so the limit covers the size, blanks and extensions only: the
        // 1025th such byte of one line fails.
        if (inHeader && c != '\r' && ++headerBytes_ > kMaxHeaderBytes) return Fail("chunk header too long");
        switch (state_) {
        case State::Size:
            if (const int d = HexDigit(c); d >= 0) {
                // Multiplying by 16 would overflow past this bound; sixteen hex digits fill 64
                // bits, so a seventeenth nonzero-led digit fails here.
                if (remaining_ > (std::numeric_limits<std::uint64_t>::max() >> 4))
                    return Fail("chunk size too large");
                remaining_ = remaining_ * 16 + static_cast<std::uint64_t>(d);
                ++digits_;
                break;
            }
            // A line that opens with a non-digit, such as ";" or CR, has no size at all; otherwise
            // the first non-digit falls through to be handled as a blank, ';' or CR.
            if (digits_ == 0) return Fail("invalid chunk size");
            [[fallthrough]];
        case State::SizeEnd: // blanks after the size, before an extension or the line end
            // A bare LF without a preceding CR is rejected rather than taken as the line end.
            if (c == '\n') return Fail("chunk header not ended by CR LF");
            if (c == ' ' || c == '\t') {
                state_ = State::SizeEnd;
            } else if (c == ';') {
                state_ = State::Extension;
            } else if (c == '\r') {
                state_ = State::HeaderLf;
            } else {
                return Fail("invalid chunk size");
            }
            break;
        case State::Extension: // ignored up to the line end
            // Every byte except CR and LF is skipped, including further ';' and blanks.
            if (c == '\r') state_ = State::HeaderLf;
            if (c == '\n') return Fail("chunk header not ended by CR LF");
            break;
        case State::HeaderLf:
            if (c != '\n') return Fail("chunk header not ended by CR LF");
            // remaining_ now holds the parsed size; zero marks the last chunk, and trailer lines
            // after it are never read because End stops the loop. The counters are reset for the
            // next header line.
            state_ = remaining_ == 0 ? State::End : State::Data;
            digits_ = 0;
            headerBytes_ = 0;
            break;
        case State::DataCr:
            if (c != '\r') return Fail("no CR LF after chunk data");
            state_ = State::DataLf;
            break;
        case State::DataLf:
            if (c != '\n') return Fail("no CR LF after chunk data");
            // remaining_ is already zero here, so the next size starts accumulating from nothing.
            state_ = State::Size;
            break;
        case State::Data:
        case State::End:
        case State::Malformed:
            break;
        }
    }
    // The result reflects the state after the whole piece, so a piece ending mid-header or
    // mid-data returns More.
    if (state_ == State::End) return Result::End;
    if (state_ == State::Malformed) return Result::Malformed;
    return Result::More;
}

} // namespace varnel
