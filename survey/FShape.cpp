/*
 * Builds the vessel shape dialog, setting only its name and title.
 */
#include "survey/FShape.h"

TFShape::TFShape(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("FShape"));
    setWindowTitle(QStringLiteral("Vessel Shape"));
}
