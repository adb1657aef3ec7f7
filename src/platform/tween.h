#pragma once
// Tweens: animations of a position, rotation, scale or number to a target over a
// duration, run on frame time in the engine's tween phase.
//
//   Tweens::Rotate(t, {0, 360, 0}, 5, RotateMode::FastBeyond360)
//       .SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
//
// A tween's start value is read when it first updates. A tween of duration 0 takes its
// end value at the next update. Completion callbacks run after the final value is
// applied. A tween dies with its target object.
#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace gp {

class Transform;
class Engine;

// Numbered as the tween library the game's content was authored with (1 = Linear).
enum class Ease : int {
  Unset = 0,
  Linear = 1,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased fraction of t in [0, 1].
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo, Incremental };

enum class RotateMode {
  Fast,           // the shortest way, never beyond 360 degrees
  FastBeyond360,  // Euler angles run numerically from start to end, any amount
};

class TweenCore;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  TweenHandle& SetEase(Ease ease);
  // count -1 loops forever.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& OnUpdate(std::function<void()> callback);
  TweenHandle& OnComplete(std::function<void()> callback);
  TweenHandle& SetTarget(const Object& target);

  // Stops the tween; with complete, it first jumps to its end value and completes.
  void Kill(bool complete = false);
  bool IsActive() const;
  int CompletedLoops() const;

 private:
  std::shared_ptr<TweenCore> core_;
};

struct Tweens {
  static TweenHandle Move(Transform& t, const Vec3& to, float duration);
  static TweenHandle LocalMove(Transform& t, const Vec3& to, float duration);
  static TweenHandle Rotate(Transform& t, const Vec3& toEuler, float duration,
                            RotateMode mode = RotateMode::Fast);
  static TweenHandle LocalRotate(Transform& t, const Vec3& toEuler, float duration,
                                 RotateMode mode = RotateMode::Fast);
  static TweenHandle Scale(Transform& t, const Vec3& to, float duration);
  static TweenHandle Scale(Transform& t, float to, float duration) {
    return Scale(t, Vec3(to), duration);
  }
  // A number read through get and written through set.
  static TweenHandle Float(std::function<float()> get, std::function<void(float)> set, float to,
                           float duration);
  // Kills every tween whose target is this object; returns how many.
  static int Kill(const Object& target, bool complete = false);
  static int ActiveCount();
};

}  // namespace gp
