// Decoder of the HTTP/1.1 chunked transfer coding, as NTRIP 2.0 casters send their streams:
//   1a;name=value CR LF  <26 data bytes> CR LF  ...  0 CR LF  [trailer lines] CR LF
// Fed with the body as it arrives, in pieces cut anywhere; hands on the data bytes only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace varnel {

class TChunkedDecoder {
  public:
    enum class Result {
        More,      // the body goes on
        End,       // the last (zero-size) chunk has arrived; what follows it is ignored
        Malformed, // a chunk header or the CR LF after a chunk's data is wrong; Error() says what
    };

    // Decodes the next `size` bytes of the body and appends their data bytes to `out` (never more bytes
    // than were fed). Once End or Malformed has been returned, further bytes are ignored and the same
    // result is returned again.
    Result Feed(const char* bytes, std::size_t size, std::string& out);

    // What was wrong with a malformed body, e.g. "invalid chunk size"; empty otherwise.
    const std::string& Error() const { return error_; }

    // Longest chunk header line (size, extensions) accepted, without its CR LF.
    static constexpr std::size_t kMaxHeaderBytes = 1024;

  private:
    enum class State { Size, SizeEnd, Extension, HeaderLf, Data, DataCr, DataLf, End, Malformed };

    Result Fail(const char* what);

    State state_ = State::Size;
    std::uint64_t remaining_ = 0; // size being read (Size) or data bytes still to come (Data)
    std::size_t digits_ = 0;      // hexadecimal digits of the size read so far
    std::size_t headerBytes_ = 0; // bytes of the current header line so far
    std::string error_;
};

} // namespace varnel
