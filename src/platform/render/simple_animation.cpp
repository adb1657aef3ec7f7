/*
 * Plays keyed position, rotation and scale tracks on a transform and calls named operations as
 * time passes their events. Play resets the time and applies the first pose; Update then advances
 * the time, samples the tracks and fires the events in the span just crossed. The tracks alone set
 * the length, so an event after the last key is not reached.
 */
#include "platform/render/simple_animation.h"

#include <algorithm>
#include <cmath>

namespace gp {

GP_REGISTER_COMPONENT(SimpleAnimation);

void AnimationKey::Fields(FieldVisitor& v) {
  Field(v, "time", time);
  Field(v, "value", value);
}

void AnimationEvent::Fields(FieldVisitor& v) {
  Field(v, "time", time);
  Field(v, "target", target);
  Field(v, "operation", operation);
}

void SimpleAnimation::Fields(FieldVisitor& v) {
  Field(v, "positionKeys", positionKeys);
  Field(v, "rotationKeys", rotationKeys);
  Field(v, "scaleKeys", scaleKeys);
  Field(v, "loop", loop);
  Field(v, "playOnStart", playOnStart);
  Field(v, "speed", speed);
  Field(v, "events", events);
}

void SimpleAnimation::Operations(OperationList& list) {
  list.Add("Play", [this] { Play(); });
  list.Add("Stop", [this] { Stop(); });
}

void SimpleAnimation::Start() {
  if (playOnStart) Play();
}

void SimpleAnimation::Update() {
  if (!*playing_) return;
  const float end = length();
  if (end > 0) engine().RequestFrame();  // the pose or the next event changes on its own
  float t = *time_ + static_cast<float>(engine().deltaTime()) * speed;
  // Without a key later than 0 the time stays at 0, which also keeps fmod from dividing by zero.
  if (end <= 0) {
    t = 0;
  } else if (loop) {
    // fmod keeps the sign, so playing backwards from 0.25 by 0.5 with an end of 2 gives -0.25,
    // then 1.75.
    t = std::fmod(t, end);
    if (t < 0) t += end;
  } else if (t >= end || t <= 0) {
    t = std::clamp(t, 0.0f, end);
    *playing_ = false;
  }
  const float before = *time_;
  *time_ = t;
  Sample(t);
  if (speed > 0) {
    if (t >= before) {
      Fire(before, t);
    } else {  // a loop wrapped round
      // With an end of 2, a step from 1.9 to 0.1 fires (1.9, 2] and then (-1, 0.1]; the -1 takes
      // in events at time 0.
      Fire(before, end);
      Fire(-1, t);
    }
  }
}

void SimpleAnimation::Fire(float from, float to) {
  for (const AnimationEvent& event : events) {
    // Open at the start and closed at the end, so an event on the border of two steps fires once.
    if (!(event.time > from && event.time <= to)) continue;
    Component* target = event.target.Get();
    if (!target) continue;
    OperationList operations;
    target->Operations(operations);
    if (const auto* operation = operations.Find(event.operation)) {
      (*operation)();
    } else {
      Log::Error("SimpleAnimation: " + std::string(target->TypeName()) + " has no operation \"" +
                 event.operation + "\"");
    }
  }
}

void SimpleAnimation::Play() {
  engine().RequestFrame();
  *playing_ = true;
  *time_ = 0;
  Sample(0);
  // Fires the events at time 0, which the first Update, starting just after 0, would leave out.
  Fire(-1, 0);
}

void SimpleAnimation::Stop() {
  *playing_ = false;
}

float SimpleAnimation::length() const {
  float end = 0;
  for (const auto* track : {&positionKeys, &rotationKeys, &scaleKeys}) {
    // Relies on rising key times: only the last key is looked at.
    if (!track->empty()) end = std::max(end, track->back().time);
  }
  return end;
}

void SimpleAnimation::Sample(float t) {
  t = std::clamp(t, 0.0f, std::max(0.0f, length()));
  Transform& target = transform();
  if (!positionKeys.empty()) target.SetLocalPosition(SampleTrack(positionKeys, t));
  if (!rotationKeys.empty()) target.SetLocalEulerAngles(SampleTrack(rotationKeys, t));
  if (!scaleKeys.empty()) target.SetLocalScale(SampleTrack(scaleKeys, t));
}

Vec3 SampleTrack(const std::vector<AnimationKey>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above leave t strictly between the end keys, so both neighbours exist. Keys at
  // 1 and 3 with t = 1.5 give f = 0.25.
  const auto next = std::upper_bound(
      keys.begin(), keys.end(), t, [](float time, const AnimationKey& k) { return time < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  const float span = b.time - a.time;
  const float f = span > 0 ? (t - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * f;
}

}  // namespace gp
