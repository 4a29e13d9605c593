#include "calculator/NumberFormats.h"

#include "platform/DateTimeText.h"

#include <clocale>

namespace varnel {

void SetNumberFormats() { std::setlocale(LC_NUMERIC, "C"); }

std::string DateTimeText(const QDateTime& when) {
    return FormatDateTime(ShortDateFormat, when) + ' ' + FormatDateTime(LongTimeFormat, when);
}

} // namespace varnel
