#include "survey/GnssSentences.h"

#include <QElapsedTimer>

namespace varnel {

TColor FixQualityColor(int quality) {
    switch (quality) {
    case 0:
    case 1:
        return clRed;
    case 2:
        return clAqua;
    case 4:
        return clLime;
    default:
        return clYellow;
    }
}

long long MonotonicTick() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed() + 1;
}

} // namespace varnel
