#pragma once
// The work view's hint, for finding the last blocks: a button (and the H key on a desktop)
// that moves and zooms the camera to the waiting block of the selected colour nearest the
// middle of the open view, then pulses the block's marker. When the selected colour has no
// block left to place, the next colour that has one is picked on the palette first, as a
// press on its button picks it.
//
// The open view is the screen less the interface objects that cover the board while they
// are shown (the palette, the stick buttons, ...): the block comes to its middle as far as
// the camera's position constraint lets it, zoomed out only as far as it takes to stay
// inside. The camera stays within its pinch-zoom limits. Outside the work view (the
// camera's touch controls off) the hint does nothing.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace gp {

class ImageManager;

class NextBlockHint : public Component {
  GP_COMPONENT(NextBlockHint)
 public:
  // Interface objects that cover the board while they are shown.
  std::vector<Ref<GameObject>> obstacles;
  // The camera size the hint zooms in to; a view zoomed in further stays so.
  float zoomSize = 70;
  float moveSeconds = 0.6f;
  // The marker grows to pulseScale and back, pulses times, pulseSeconds each way.
  float pulseScale = 1.6f;
  float pulseSeconds = 0.25f;
  std::int32_t pulses = 3;
  // Share of the open view's size kept clear on each side of the block.
  float edgeMargin = 0.1f;

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& list) override;
  // The H key.
  void Update() override;

  // False, with nothing changed, outside the work view or when no block waits anywhere.
  bool ShowNextBlock();
  // The part of the screen that the shown obstacles leave open, in screen pixels.
  UiRect OpenView() const;
  // The block shown last (its marker pulsing), or nullptr.
  GameObject* shownBlock() const { return shown_->Get(); }

 private:
  void Pulse(GameObject& block);
  void StopPulse();
  // Gives the pulsed object back its own scale.
  void RestorePulsed();

  Transient<TweenHandle> move_;
  Transient<TweenHandle> zoom_;
  Transient<TweenHandle> pulse_;
  Transient<Ref<GameObject>> shown_;
  Transient<Ref<GameObject>> pulsed_;
  Transient<Vec3> pulsedScale_;
};

// The colour group the hint goes to: the selected one while it has a waiting block, else
// the next one after it (round the palette) that has; nothing when no block waits.
std::optional<int> HintGroup(const ImageManager& board, int selected);

}  // namespace gp
