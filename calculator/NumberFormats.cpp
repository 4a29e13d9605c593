/*
 * Switches the C library's numeric conventions to the "C" locale for the process.
 */
#include "calculator/NumberFormats.h"

#include <clocale>

namespace varnel {

void SetNumberFormats() {
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace varnel
