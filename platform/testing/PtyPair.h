// Serial tests on real pseudo-terminals: the component opens the slave's path as its port, the test
// plays the device on the master side. The master passes bytes unchanged (raw) and never blocks.
#pragma once

#include "platform/testing/EventWait.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>
#include <thread>
#include <vector>

namespace varnel::testing {

class TPtyPair {
  public:
    TPtyPair();
    ~TPtyPair();
    TPtyPair(const TPtyPair&) = delete;
    TPtyPair& operator=(const TPtyPair&) = delete;

    bool Ok() const { return master_ >= 0 && slave_ >= 0; }
    // The device path the component opens.
    const QString& Path() const { return path_; }
    // The slave side, held open by the test so the master never sees a hang-up.
    int Slave() const { return slave_; }

    // Writes bytes as the device would send them, running Qt's events while the master is full;
    // false when they cannot all go within a second.
    bool Write(std::string_view bytes) const;
    // Bytes the component sent, collected while Qt's events run, until `count` bytes have come or
    // `wait` has passed (by default only a hang reaches it).
    std::string Read(std::size_t count,
                     std::chrono::milliseconds wait = std::chrono::milliseconds(kHangMs)) const;
    // The slave's terminal settings (whoever set them last: a port applies them at open).
    termios Settings() const;
    // Closes the master: the device is gone for a component that has it open, and its path names
    // nothing. The slave stays held (hung up) until the pair is destroyed, so its number is not
    // handed to another pair while a component may still try to open the path again.
    void Close();

  private:
    friend class TPacedWriter;
    int master_ = -1;
    int slave_ = -1;
    int heldSlave_ = -1;
    QString path_;
};

// Writes chunks into a pty from its own thread with a pause after each, as a device at a given rate
// would (a pty does not enforce the baud rate).
class TPacedWriter {
  public:
    TPacedWriter(const TPtyPair& pty, std::vector<std::string> chunks, std::chrono::milliseconds pause);
    // Chunks made at the moment they are written (a time stamp in a line, say), until `next` gives
    // none. `next` runs on the writer's thread.
    TPacedWriter(const TPtyPair& pty, std::function<std::optional<std::string>()> next,
                 std::chrono::milliseconds pause);
    ~TPacedWriter();
    TPacedWriter(const TPacedWriter&) = delete;
    TPacedWriter& operator=(const TPacedWriter&) = delete;
    void Join();

  private:
    std::thread thread_;
};

} // namespace varnel::testing
