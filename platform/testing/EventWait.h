// Waiting in tests while Qt's events run: timers fire, queued calls and port notifiers are served.
#pragma once

#include <functional>

namespace varnel::testing {

// A limit that only a hang reaches: a test waits for the event it needs, however busy the machine.
constexpr int kHangMs = 120000;

// Runs `step`, then Qt's events, until `done` holds or `timeoutMs` passes; returns whether it held.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = kHangMs,
             const std::function<void()>& step = {});
// Runs Qt's events for a while (lets a port's notifier take bytes in before a poll).
void RunEvents(int milliseconds);

} // namespace varnel::testing
