/*
 * Sound velocity graph window shell: only its object name and title are set.
 */
#include "survey/fSVPGraph.h"

TfSVPGraph::TfSVPGraph(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fSVPGraph"));
    setWindowTitle(QStringLiteral("Sound Velocity Graph"));
}
