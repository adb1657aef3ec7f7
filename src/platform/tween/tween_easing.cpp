/*
 * Maps a linear time fraction to an eased one. Each family is written as a single curve, nearly
 * always the "in" form, and the "out" and "in-out" forms are derived by mirroring it. Evaluate
 * picks the curve and pins both ends, so the curves themselves are called only for fractions
 * strictly between 0 and 1.
 */
#include <cmath>
#include <numbers>

#include "platform/tween.h"

namespace gp {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabola pieces that meet at height 1, since n is d squared. For t = 0.5 the second piece
// applies: t becomes about -0.045 and the result is about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InOut(float t, float (*in)(float)) {
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InSine(float t) {
  return 1 - std::cos(t * kPi / 2);
}
float InQuad(float t) {
  return t * t;
}
float InCubic(float t) {
  return t * t * t;
}
float InQuart(float t) {
  return t * t * t * t;
}
float InQuint(float t) {
  return t * t * t * t * t;
}
float InExpo(float t) {
  // The power alone would give 2^-10 at 0, not 0.
  return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float InCirc(float t) {
  return 1 - std::sqrt(1 - t * t);
}
float InBack(float t) {
  constexpr float s = 1.70158f;
  // Dips below 0 before rising: t = 0.5 gives about -0.088.
  return t * t * ((s + 1) * t - s);
}
float InElastic(float t) {
  if (t == 0 || t == 1) return t;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi) / 3);
}
float InBounce(float t) {
  return 1 - OutBounce(1 - t);
}

float Out(float t, float (*in)(float)) {
  return 1 - in(1 - t);
}
}  // namespace

float Evaluate(Ease ease, float t) {
  // Exact ends make a finished tween land on its target without rounding error.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return InSine(t);
    case Ease::OutSine:
      return Out(t, InSine);
    case Ease::InOutSine:
      return InOut(t, InSine);
    case Ease::InQuad:
      return InQuad(t);
    case Ease::OutQuad:
      return Out(t, InQuad);
    case Ease::InOutQuad:
      return InOut(t, InQuad);
    case Ease::InCubic:
      return InCubic(t);
    case Ease::OutCubic:
      return Out(t, InCubic);
    case Ease::InOutCubic:
      return InOut(t, InCubic);
    case Ease::InQuart:
      return InQuart(t);
    case Ease::OutQuart:
      return Out(t, InQuart);
    case Ease::InOutQuart:
      return InOut(t, InQuart);
    case Ease::InQuint:
      return InQuint(t);
    case Ease::OutQuint:
      return Out(t, InQuint);
    case Ease::InOutQuint:
      return InOut(t, InQuint);
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return Out(t, InExpo);
    case Ease::InOutExpo:
      return InOut(t, InExpo);
    case Ease::InCirc:
      return InCirc(t);
    case Ease::OutCirc:
      return Out(t, InCirc);
    case Ease::InOutCirc:
      return InOut(t, InCirc);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return Out(t, InElastic);
    case Ease::InOutElastic:
      return InOut(t, InElastic);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return Out(t, InBack);
    case Ease::InOutBack:
      return InOut(t, InBack);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      // The bounce is written in its "out" form, so this one needs no mirroring.
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(t, InBounce);
  }
  // Reached only by a number outside the enum, which runs linearly.
  return t;
}

}  // namespace gp
