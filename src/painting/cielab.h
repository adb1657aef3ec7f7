#pragma once
// From CIELAB back to a game colour: the inverse of SrgbToLab (colour_difference.h),
// with the same D65 white, so that colours averaged in CIELAB can be stored again.
#include "painting/colour_difference.h"
#include "platform/engine.h"

namespace gp {

// The sRGB colour of a CIELAB colour, each component clamped into 0..1 (colours outside
// the sRGB gamut land on its edge), with the given alpha.
Color LabToSrgb(const Lab& lab, float alpha = 1.0f);

}  // namespace gp
