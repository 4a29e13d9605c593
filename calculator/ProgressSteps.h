// The progress protocol's stepping: a loop over n items sets the bar's position to i whenever i
// is a multiple of (n div 100 + 1), so the bar moves about a hundred times whatever n is.
#pragma once

namespace varnel {

// The stepping interval for n items (1 for n < 100; n <= 0 gives 1).
int ProgressInterval(int n);
// True when item i of n is a position the bar is set to.
bool IsProgressStep(int i, int n);

} // namespace varnel
