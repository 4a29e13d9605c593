/*
 * Echogram window shell: only its object name and title are set.
 */
#include "survey/fCanvas.h"

TfCanvas::TfCanvas(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fCanvas"));
    setWindowTitle(QStringLiteral("Acoustic Waterfall"));
}
