// A client of the X server beside a program under test (built where the X connection's library and
// its input extension are found, which defines VARNEL_HAVE_XCB): finds the program's windows by title,
// reads their frames as the window manager draws them, moves a frame as a pager does, drags it by its
// title bar and types keys as a user does (input through the X server, to the window manager and the
// window with the focus), and pings a window's program.
#pragma once

#include "platform/testing/EventWait.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace varnel::testing {

// Polls `done` every 20 ms without running Qt's events (the program runs in its own process) until it
// holds or `timeoutMs` passes; returns whether it held.
bool PollUntil(const std::function<bool()>& done, int timeoutMs = kHangMs);

class TXClient {
  public:
    using TWindow = std::uint32_t;

    explicit TXClient(const QString& display);
    ~TXClient();
    TXClient(const TXClient&) = delete;
    TXClient& operator=(const TXClient&) = delete;
    bool Ok() const { return root_ != 0; }

    // The managed window whose title starts with `title`.
    std::optional<TWindow> Titled(const QByteArray& title);
    // The window's frame on the screen, title bar and borders included, once the window manager has
    // framed it (its frame extents set).
    std::optional<QRect> Frame(TWindow window);
    // The frame's top-left corner, once framed.
    std::optional<QPoint> FrameOf(TWindow window);
    // Moves the frame's top-left corner to `at`, as a pager does and as a user's drag ends.
    void MoveFrame(TWindow window, const QPoint& at);
    // The window the window manager has given the focus to.
    std::optional<TWindow> Active();
    // Drags the window by its title bar as a user does: the left button pressed on the title bar near
    // its left end (clear of the window's icon), the pointer moved in steps until the frame's top-left
    // corner would stand at `to`, and released. The pointer stays on the screen, so the press point
    // must too, also at the end. `meanwhile` runs after each step (Qt's events, where the program is
    // this process). Each step waits for the window manager to handle the one before. False when the
    // window has no frame or the window manager does not answer.
    bool DragTitleBar(TWindow window, const QPoint& to, const std::function<void()>& meanwhile = {});
    // Clicks the left button at `at` in the window's inside, as a user does to give it the focus.
    // False when the window is not on the screen.
    bool Click(TWindow window, const QPoint& at);
    // Presses and releases the key that types `keysym` (X's keysym, 0xff1b for Escape), as the
    // keyboard does: to the window with the focus. False when no key types it.
    bool TypeKey(std::uint32_t keysym);
    // Waits until the window manager has handled every event the X server sent it before (it answers
    // a request for the frame extents of a window it does not manage). False when it does not answer.
    bool SyncWithWindowManager();
    // Pings the window's program and waits for its answer: the program has then handled every event
    // the X server sent it before the ping. `meanwhile` runs while it waits (Qt's events, where the
    // program is this process).
    bool Ping(TWindow window, const std::function<void()>& meanwhile = {});

  private:
    std::uint32_t Atom(const char* name);
    void FakeInput(std::uint8_t type, std::uint8_t detail, const QPoint& at = {});
    QByteArray Raw(TWindow window, const char* name, std::uint32_t type);
    std::vector<std::uint32_t> Property(TWindow window, const char* name, std::uint32_t type);

    xcb_connection_t* connection_;
    TWindow root_ = 0;
    std::uint32_t pings_ = 0;
};

// "x,y wxh" of a frame, or "no frame", for a test's messages.
inline std::string FrameText(const std::optional<QRect>& frame) {
    if (!frame) return "no frame";
    return std::to_string(frame->x()) + "," + std::to_string(frame->y()) + " " +
           std::to_string(frame->width()) + "x" + std::to_string(frame->height());
}

} // namespace varnel::testing
