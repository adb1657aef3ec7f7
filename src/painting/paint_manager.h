#pragma once
// The pen driver: reads the pointer on every frame, moves the active stick with the
// finger over the board, and with two fingers down (a pinch) shows the number labels
// when zoomed in, selecting colour group 0 at the first zoom-in.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gp {

class PaintManager : public Component {
  GP_COMPONENT(PaintManager)
 public:
  // The active stick.
  Ref<GameObject> bottel;
  Ref<GameObject> nextmodel;
  Ref<GameObject> DoneBtn;
  std::shared_ptr<Material> bottelMAt;
  AudioClipPtr bottelSound;
  std::vector<Color> paintColor;
  Ref<ParticleBurst> sprayPrticles;
  Ref<SimpleAnimation> anim;
  bool mouseDown = false;
  bool EnableFirst = true;
  bool ShowUI = false;
  std::int32_t Counter = 0;
  // The stick's place relative to the hit: x is added to the hit's y, y is subtracted
  // from the hit's z.
  Vec2 offset{1.5f, 0.4f};

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& list) override;
  void Update() override;
  void LateUpdate() override;

  void RayCaster();
  // Label visibility by the camera's zoom; true when zoomed in (size below 100).
  bool HideTeXtOrNot();
  Routine TurnOffMoveIndication();
  void BottelSelection(std::int32_t i);
  void ActivityComplete();
  void ActivityDoneBtn();

 private:
  Routine end();
  void FollowHit(const Vec3& point);
};

}  // namespace gp
