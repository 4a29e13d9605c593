// How long the receiver's last position may stand for the vessel's: a depth row carries it only while
// the last GGA sentence is recent, judged by the receiver's own GGA interval. Ticks are milliseconds
// of a monotonic clock that the caller reads; nothing here reads a clock.
#pragma once

#include <QDateTime>
#include <QString>

namespace varnel {

// "No <what> since hh:mm:ss" (the local time `last`), or "No <what>" while `last` is invalid.
QString NoneSinceText(const QString& what, const QDateTime& last);

class TPositionAge {
  public:
    // The shortest bound, ms: a 1 Hz receiver keeps its position from one GGA to the next.
    static constexpr long long kMinimumBound = 2000;

    // Notes a GGA received at `tick` (ms) and at local time `when`; `position` whether it carried a
    // position (not 0,0). The interval from the previous GGA becomes the interval last seen.
    void NoteGga(long long tick, const QDateTime& when, bool position);
    // Forgets the GGAs seen (a silent or lost receiver, a port opened anew): the next GGA is a first
    // one. The time of the last position stays for the status text.
    void Forget();

    // How old the last GGA may be, ms: 2.5 times the GGA interval last seen, never below
    // kMinimumBound; kMinimumBound while no interval has been seen since the first GGA.
    long long Bound() const;
    // Whether the last GGA is no older than Bound() at `tick`; false before any GGA. A tick before
    // the last GGA's (a clock that went back) counts as age 0.
    bool Recent(long long tick) const;
    // The local time of the last GGA that carried a position; invalid before the first.
    QDateTime LastPositionTime() const { return lastPosition_; }
    // "No position since hh:mm:ss" (the last position's time), or "No position" before any.
    QString MissingText() const;

  private:
    bool seen_ = false;      // a GGA since the start or the last Forget
    long long lastTick_ = 0; // its tick
    long long interval_ = 0; // ms between the last two GGAs; 0 while only one was seen
    QDateTime lastPosition_;
};

} // namespace varnel
