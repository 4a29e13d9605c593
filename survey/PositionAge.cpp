/*
 * Tracks GGA arrival ticks so a caller can tell whether the last position still counts: each
 * arrival stores its tick and the gap since the previous one, and recency compares a later tick's
 * age with a bound scaled from that gap.
 */
#include "survey/PositionAge.h"

#include <algorithm>

namespace varnel {

void TPositionAge::NoteGga(long long tick, const QDateTime& when, bool position) {
    interval_ = seen_ ? std::max(0LL, tick - lastTick_) : 0;
    lastTick_ = tick;
    seen_ = true;
    if (position) lastPosition_ = when;
}

void TPositionAge::Forget() {
    seen_ = false;
    lastTick_ = 0;
    interval_ = 0;
}

long long TPositionAge::Bound() const {
    // Example: GGAs 1000 ms apart give 2500 ms; 400 ms apart give 1000, raised to 2000.
    return std::max(kMinimumBound, interval_ * 5 / 2);
}

bool TPositionAge::Recent(long long tick) const {
    return seen_ && std::max(0LL, tick - lastTick_) <= Bound();
}

QString NoneSinceText(const QString& what, const QDateTime& last) {
    const QString none = QStringLiteral("No ") + what;
    if (!last.isValid()) return none;
    return none + QStringLiteral(" since ") + last.toString(QStringLiteral("hh:mm:ss"));
}

QString TPositionAge::MissingText() const {
    return NoneSinceText(QStringLiteral("position"), lastPosition_);
}

} // namespace varnel
