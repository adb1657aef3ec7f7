/*
 * Show resets the age and activates the object; from then on each Update adds the frame's time and
 * writes authored alpha times the share from opacity(), until the object deactivates itself.
 */
#include "ads/fading_notice.h"

#include <algorithm>

namespace gp {

GP_REGISTER_COMPONENT(FadingNotice);

void FadingNotice::Fields(FieldVisitor& v) {
  Field(v, "holdSeconds", holdSeconds);
  Field(v, "fadeSeconds", fadeSeconds);
}

void FadingNotice::Show() {
  // Taken once: a repeat Show during a fade would otherwise record the faded alpha as the authored
  // one.
  if (!*known_) {
    std::vector<Graphic*> graphics;
    gameObject().GetComponentsInChildren(graphics, true);
    for (Graphic* graphic : graphics)
      authored_->emplace_back(RefTo(graphic), graphic->color.a);
    *known_ = true;
  }
  *age_ = 0;
  SetOpacity(1);
  gameObject().SetActive(true);
}

float FadingNotice::opacity() const {
  if (!gameObject().activeSelf()) return 0;
  const float fading = *age_ - holdSeconds;
  if (fading <= 0) return 1;
  // With 1.5 s hold and 0.5 s fade, age 1.75 gives 1 - 0.25 / 0.5 = 0.5.
  return fadeSeconds > 0 ? std::clamp(1 - fading / fadeSeconds, 0.0f, 1.0f) : 0.0f;
}

void FadingNotice::Update() {
  Engine::Current().RequestFrame();  // it holds, then fades, by the clock
  *age_ += Time::deltaTime();
  const float share = opacity();
  if (*age_ >= holdSeconds + std::max(fadeSeconds, 0.0f)) {
    gameObject().SetActive(false);
    SetOpacity(1);
    return;
  }
  SetOpacity(share);
}

void FadingNotice::SetOpacity(float share) {
  for (auto& [graphic, alpha] : *authored_) {
    if (Graphic* live = graphic.Get()) live->color.a = alpha * share;
  }
}

}  // namespace gp
