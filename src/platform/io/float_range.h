#pragma once
// Which numbers read from outside a float can take. Only .cpp files of the engine include
// this header.
#include <cmath>

namespace gp {

// True when the double rounds to a finite float. The writers give every float as its
// shortest text, and the largest float's ("3.4028235e+38") is, as a double, a little above
// the largest float: it and every float written must read back.
inline bool RoundsToFiniteFloat(double d) {
  // Halfway between the largest float (0x1.fffffep+127) and 2^128: from there on, rounding
  // to the nearest float gives infinity.
  constexpr double kFloatOverflow = 0x1.ffffffp+127;
  return std::fabs(d) < kFloatOverflow;  // false for NaN and the infinities too
}

}  // namespace gp
