// Waiting in tests for a serial component to take new input: after every open its polls drop what
// arrives until the device's line has been quiet for a while (input that waited in the device while
// the port was closed), so a test that plays the device sends its lines after that.
#pragma once

#include "platform/testing/EventWait.h"
#include "positioning/VarnelSerialGPS.h"

namespace varnel::testing {

// Runs the port's polls (also where its poll timer is stopped) until they no longer drop the waiting
// input; false when that does not happen before a hang.
inline bool WaitUntilSettled(TVarnelSerialGPS& port) {
    return WaitFor([&] { return !port.DiscardingWaitingInput(); }, kHangMs, [&] { port.PollTimerTick(); });
}

} // namespace varnel::testing
