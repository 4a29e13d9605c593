/*
 * Run-line window: the constructor sets its object name and title only.
 */
#include "survey/fRunline1.h"

TfRunline1::TfRunline1(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fRunline1"));
    setWindowTitle(QStringLiteral("Runline"));
}

void TfRunline1::SetRoute(const std::vector<QPointF>&) {}
