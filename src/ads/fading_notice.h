#pragma once
// A short notice on screen (a label on a pill, authored hidden): Show brings it up at its
// authored colours, it holds for holdSeconds, fades out over fadeSeconds and hides
// itself. Shown again while up, it starts over.
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gp {

class FadingNotice : public Component {
  GP_COMPONENT(FadingNotice)
 public:
  float holdSeconds = 1.5f;
  float fadeSeconds = 0.5f;

  void Fields(FieldVisitor& v) override;
  void Update() override;

  void Show();
  // The share of its authored opacity the notice shows now (0 while hidden).
  float opacity() const;

 private:
  void SetOpacity(float share);

  Transient<float> age_;
  // The notice's graphics with their authored alpha, taken at the first Show.
  Transient<std::vector<std::pair<Ref<Graphic>, float>>> authored_;
  Transient<bool> known_;
};

}  // namespace gp
