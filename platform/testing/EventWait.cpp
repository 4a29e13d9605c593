/*
 * Runs Qt's events in slices of at most 5 ms, each followed by a 1 ms sleep, either until a
 * condition holds or a timeout passes, or for a fixed time.
 */
#include "platform/testing/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace varnel::testing {

namespace {

void Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
}

} // namespace

bool WaitFor(const std::function<bool()>& done, int timeoutMs, const std::function<void()>& step) {
    QElapsedTimer clock;
    clock.start();
    // `done` is checked before the clock, so a condition that turns true during the last pump
    // still returns true even past `timeoutMs`.
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        if (step) step();
        Pump();
    }
    return true;
}

void RunEvents(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        Pump();
}

} // namespace varnel::testing
