/*
 * Derives the bar's stepping interval; for example, n = 250 gives 250 / 100 + 1 = 3.
 */
#include "calculator/ProgressSteps.h"

namespace varnel {

int ProgressInterval(int n) {
    return n > 0 ? n / 100 + 1 : 1;
}

bool IsProgressStep(int i, int n) {
    return i % ProgressInterval(n) == 0;
}

} // namespace varnel
