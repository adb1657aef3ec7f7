#pragma once
// The three-gem stick: a middle tip and two side detectors, trigger volumes one block
// apart. While the middle tip stays on a block and all three touch blocks, the three
// blocks receive their gems at once.
#include "platform/engine.h"
#include "platform/physics.h"

namespace gp {

class LeftTriggerDetector;
class RightTriggerDetector;
class PaintManager;
class PerBlockData;

class CollisionBy3Block : public Component {
  GP_COMPONENT(CollisionBy3Block)
 public:
  bool LeftOrUperColliderTouch = false;
  bool MidColliderTouch = false;
  bool RightOrLowerColliderTouch = false;
  Ref<LeftTriggerDetector> Leftt;
  Ref<RightTriggerDetector> right;
  Ref<PaintManager> controller;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

 private:
  void PlaceTriple(PerBlockData& middle);
};

// A side detector; IsLeft says which flag of the middle tip it drives.
class SideTriggerDetector : public Component {
 public:
  Ref<CollisionBy3Block> MainScript;
  Ref<GameObject> otherOBJ;
  Ref<PerBlockData> data;
  bool IsLeft = false;

  void Fields(FieldVisitor& v) override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // Places a gem on the block the detector entered last.
  void spawnAll3Gems();

 protected:
  SideTriggerDetector() = default;
  SideTriggerDetector(const SideTriggerDetector&) = default;

 private:
  void SetFlag(bool touching);
};

class LeftTriggerDetector : public SideTriggerDetector {
  GP_COMPONENT(LeftTriggerDetector)
};

class RightTriggerDetector : public SideTriggerDetector {
  GP_COMPONENT(RightTriggerDetector)
};

}  // namespace gp
