// The arc tangent in extended precision, for the latitude and longitude of every converted point.
// The C library's long double atan runs the processor's own arc tangent instruction, several times
// the cost of a short series: here the argument is brought within 1/128 of a table point k/64
// (past 1 through π/2 − atan(1/x)) and the rest goes through the series to its fifth term. Within
// two units of the last place of the library's result; infinities and NaN go to the library.
#pragma once

namespace varnel {

long double AtanL(long double x);

} // namespace varnel
