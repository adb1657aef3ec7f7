#pragma once
// An authored animation of an object's local position, rotation and scale: key values
// at times, linearly blended between keys. Each track is optional; a track without
// keys leaves its part of the pose alone. Keys are listed in rising time order.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace gp {

struct AnimationKey {
  float time = 0;  // seconds from the start
  Vec3 value{0};
  void Fields(FieldVisitor& v);
};

// A call that the animation makes when its time passes `time`: the named operation (of
// Component::Operations) of the target component.
struct AnimationEvent {
  float time = 0;
  Ref<Component> target;
  std::string operation;
  void Fields(FieldVisitor& v);
};

class SimpleAnimation : public Component {
  GP_COMPONENT(SimpleAnimation)
 public:
  std::vector<AnimationKey> positionKeys;  // local position
  // Local Euler angles in degrees, blended as angles: 0 to 720 turns round twice.
  std::vector<AnimationKey> rotationKeys;
  std::vector<AnimationKey> scaleKeys;  // local scale
  // Calls made as the animation plays forward past their times (once per pass).
  std::vector<AnimationEvent> events;
  bool loop = false;
  bool playOnStart = true;
  float speed = 1;  // time scale

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& list) override;
  void Start() override;
  void Update() override;

  // Starts from time 0 (the first pose is applied at once).
  void Play();
  // Stops where it is; the pose stays.
  void Stop();
  bool isPlaying() const { return *playing_; }
  float time() const { return *time_; }
  // The time of the last key of any track.
  float length() const;
  // Applies the pose of time t (clamped into 0..length).
  void Sample(float t);

 private:
  // Makes the calls of the events in (from, to].
  void Fire(float from, float to);
  Transient<bool> playing_;
  Transient<float> time_;
};

// The value of a track at time t: the first key's value before it, the last key's
// after it, linear between neighbours. keys must not be empty.
Vec3 SampleTrack(const std::vector<AnimationKey>& keys, float t);

}  // namespace gp
