/*
 * Builds the device settings dialog, setting only its name and title.
 */
#include "survey/FGPS.h"

TFGPS::TFGPS(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("FGPS"));
    setWindowTitle(QStringLiteral("Device Settings"));
}
