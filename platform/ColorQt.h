// TColor values as Qt paints them.
#pragma once

#include "platform/Color.h"

#include <QColor>

namespace varnel {

// For painting: clNone gives a transparent QColor, clDefault black, a system colour its RGB value.
QColor ToQColor(TColor color);
// A transparent colour gives clNone; any other its RGB value.
TColor FromQColor(const QColor& color);

} // namespace varnel
