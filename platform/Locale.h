// Process-wide number conventions.
#pragma once

namespace varnel {

// Called by every program right after creating its application object (which adopts the user's
// locale): numbers use '.' as decimal separator in the C library and in QLocale's default.
void ResetNumericLocale();

} // namespace varnel
