/*
 * Latency window shell: the constructor sets only its object name and title.
 */
#include "survey/fLatency.h"

TfLatency::TfLatency(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fLatency"));
    setWindowTitle(QStringLiteral("Latency"));
}
