#pragma once
// Perceptual colour difference: CIEDE2000 between two game colours.
//
// A colour's red, green and blue are taken as sRGB values 0..1 (clamped into that
// range; NaN counts as 0), gamma-decoded to linear light, converted to CIE XYZ with
// the sRGB primaries and the D65 white, and then to CIELAB relative to that white
// (so every grey has a = b = 0 and white is L = 100). The difference is CIEDE2000
// with the parametric factors kL = kC = kH = 1.
//
// Alpha plays no part: two colours that differ only in alpha have difference 0.
// Callers that care about transparency must compare alpha themselves.
#include "platform/engine.h"

namespace gp {

struct Lab {
  double L = 0;
  double a = 0;
  double b = 0;
};

// CIELAB (D65) of a colour's red, green and blue; alpha is ignored.
Lab SrgbToLab(const Color& colour);

// CIEDE2000 difference of two CIELAB colours (kL = kC = kH = 1). Symmetric, 0 for
// equal inputs; about 1 is a just-noticeable difference.
double Ciede2000Lab(const Lab& first, const Lab& second);

// CIEDE2000 difference of two colours via SrgbToLab; alpha is ignored.
double Ciede2000(const Color& first, const Color& second);

}  // namespace gp
