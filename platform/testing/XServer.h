// An X server with a window manager for tests that run a program as a user sees it: Xvfb on a free
// display with openbox managing it; both end with the object.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace varnel::testing {

class TXServer {
  public:
    // Starts Xvfb with a screen of width × height and openbox; false with the reason in `why` when
    // either is missing or cannot start (the caller skips).
    bool Start(int width, int height, QString& why);
    // ":n", once started.
    QString Display() const { return display_; }
    ~TXServer();

  private:
    QProcess server_, manager_;
    QTemporaryDir home_;
    QString display_;
};

} // namespace varnel::testing
