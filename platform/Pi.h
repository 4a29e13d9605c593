// The values of π the suite's arithmetic uses. None is the full extended-precision π: π rounded to
// double precision serves every degree/radian conversion, so that each agrees with its way back.
#pragma once

namespace varnel {

// π held in extended precision with the value of kPiDouble: the geodetic and fitting routines
// compute in long double with it.
inline constexpr long double kPi = 3.141592653589793;

// The decimal 3.141592653589793 read at extended precision, 1.2e-16 below kPi: the batch converter
// turns the fitted similarity's rotation into radians with it, and its outputs keep their digits.
inline constexpr long double kPiDecimal = 3.141592653589793L;

// π as a double: drawings, charts, projections and the RTCM decoder compute in double with it.
inline constexpr double kPiDouble = static_cast<double>(kPi);

} // namespace varnel
