// A pseudo-terminal pair for serial tests: the component opens the slave device by its path, the
// test plays the device on the master side.
#pragma once

#include <QString>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class PtyPair {
  public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return master_ >= 0; }
    QString SlavePath() const { return slavePath_; }
    int SlaveFd() const { return slave_; }

    // Writes all bytes into the master side (arriving as input at the slave).
    void Write(std::string_view bytes);
    // Reads what the slave side has sent, waiting up to `wait` for the first bytes and until `want`
    // bytes have come (or the wait is over).
    std::string Read(std::chrono::milliseconds wait, size_t want = 1);

  private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

// Writes chunks into a pty master from its own thread with a pause between them, as a device at a
// given rate would.
class PacedWriter {
  public:
    PacedWriter(PtyPair& pty, std::vector<std::string> chunks, std::chrono::milliseconds pause);
    ~PacedWriter();
    void Join();

  private:
    std::thread thread_;
};
