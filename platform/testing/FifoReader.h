// A named pipe with a reader at its other end, as a program reading a pipe would be: the read side
// is open before anything writes (so a writer's open does not wait), and a thread reads until the
// writer closes it.
#pragma once

#include <QString>
#include <atomic>
#include <cstddef>
#include <limits>
#include <string>
#include <thread>

namespace varnel::testing {

class TFifoReader {
  public:
    // Makes a named pipe at `path` and starts reading it. With `leaveAfter`, the reader closes its
    // end once that many bytes have come, as a reader that quits early does.
    explicit TFifoReader(const QString& path,
                         std::size_t leaveAfter = std::numeric_limits<std::size_t>::max());
    ~TFifoReader();
    TFifoReader(const TFifoReader&) = delete;
    TFifoReader& operator=(const TFifoReader&) = delete;

    bool Ok() const { return ok_; }
    // Call when the write is over: the bytes read until the writer closed the pipe (nothing when no
    // writer ever opened it).
    std::string Finish();

  private:
    void Run();

    int fd_ = -1;
    bool ok_ = false;
    std::size_t leaveAfter_;
    std::atomic<bool> writeOver_{false};
    std::string bytes_;
    std::thread thread_;
};

// A named pipe whose reader leaves as soon as a writer has opened it, before reading a byte: the
// writer's first write fails with EPIPE however few bytes it writes. The reader's end is opened
// read-write and holds the pipe full, so the writer's open finds a reader and its write waits until
// the reader has left; a thread watches the pipe's opens and closes the reader at the writer's.
class TFifoLeavingReader {
  public:
    explicit TFifoLeavingReader(const QString& path);
    ~TFifoLeavingReader();
    TFifoLeavingReader(const TFifoLeavingReader&) = delete;
    TFifoLeavingReader& operator=(const TFifoLeavingReader&) = delete;

    bool Ok() const { return ok_; }
    // Call when the write is over: whether a writer opened the pipe and the reader left it then
    // (false when no writer came within a minute).
    bool Left();

  private:
    void Run();

    int fd_ = -1, watch_ = -1;
    bool ok_ = false;
    std::atomic<bool> left_{false};
    std::thread thread_;
};

// True when `path` (not followed when a link) is a named pipe.
bool IsFifo(const QString& path);

} // namespace varnel::testing
