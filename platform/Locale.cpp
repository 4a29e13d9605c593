/*
 * Switches C library and Qt default number formatting to the C locale.
 */
#include "platform/Locale.h"

#include <QLocale>
#include <clocale>

namespace varnel {

void ResetNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

} // namespace varnel
