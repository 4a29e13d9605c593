// An X server with a window manager for tests that run a program as a user sees it: Xvfb on a display
// it chooses itself, with openbox managing it; both end with the object.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <utility>
#include <vector>

namespace varnel::testing {

class TXServer {
  public:
    // Whether Xvfb and openbox are installed; the reason in `why` when not (the caller skips).
    static bool Installed(QString& why);
    // Starts Xvfb with a screen of width × height and openbox, and waits until openbox has taken the
    // screen, however long a busy machine takes; false with the reason in `why` when either ends
    // first or is missing (a failure once they are installed).
    bool Start(int width, int height, QString& why);
    // Starts the server as Start does and points this process's Qt at it (the X platform on its
    // display), for a test that creates its application afterwards; `also`'s variables (such as
    // QT_SCALE_FACTOR) are set for this process until the server ends.
    bool StartForThisProcess(int width, int height, QString& why, const QProcessEnvironment& also = {});
    // ":n", once started.
    QString Display() const { return display_; }
    ~TXServer();

  private:
    QProcess server_, manager_;
    QTemporaryDir home_;
    QString display_;
    // The variables set for this process, with the values they had.
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> before_;
};

} // namespace varnel::testing
