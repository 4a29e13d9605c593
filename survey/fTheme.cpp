/*
 * Theme window shell: the constructor sets only its object name and title.
 */
#include "survey/fTheme.h"

TfTheme::TfTheme(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fTheme"));
    setWindowTitle(QStringLiteral("Theme Selection"));
}
