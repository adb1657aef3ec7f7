/*
 * Runs animations on frame time: a tween reads its start value through a getter once its delay has
 * passed, then writes blended values through a setter. The factory functions build a tween, hand
 * it to the current engine's service and return a handle that shares ownership, so settings made
 * on the handle reach the running tween directly. In the tween phase the service advances its
 * tweens in the order they were added, then drops the ended ones. Ending a tween only clears its
 * flag; the list shrinks in that one place, so callbacks can create and kill tweens while it is
 * walked.
 */
#include "platform/tween.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/contained.h"
#include "platform/engine.h"

namespace gp {

// One running tween: timing, loops and callbacks here; the value kind in a subclass.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  Ref<Object> target;
  bool hasTarget = false;
  float duration = 0;
  float delay = 0;
  // Counts the delay too, and is wound back by one duration per finished loop, so elapsed - delay
  // is the time within the current loop.
  float elapsed = 0;
  Ease ease = Ease::Linear;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  int completedLoops = 0;
  bool started = false;
  bool alive = true;
  // Direction of the current loop; only Yoyo flips it.
  bool forward = true;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;

  // Advances by dt; false when the tween has ended.
  bool Advance(float dt) {
    if (!alive) return false;
    // A tween whose target has died ends here, before its getter or setter is called, and without
    // OnComplete.
    if (hasTarget && !target) return alive = false;
    elapsed += dt;
    if (elapsed < delay) return true;
    // The start is read after the delay, so movement made while waiting is taken into account.
    if (!started) {
      started = true;
      CaptureStart();
    }
    float local = elapsed - delay;
    // One long frame can cross several loops. With duration 1, endless loops and local 2.5, the
    // passes apply t = 1, 1 and 0.5, and completedLoops grows by 2.
    for (;;) {
      const float t = duration <= 0 ? 1.0f : std::min(local / duration, 1.0f);
      ApplyAt(forward ? t : 1.0f - t);
      if (onUpdate) Call(onUpdate, "OnUpdate");
      // The OnUpdate callback may have killed this tween; no loop is counted and OnComplete stays
      // silent then.
      if (!alive) return false;
      if (t < 1.0f) return true;
      ++completedLoops;
      // The flag falls before the callback, so OnComplete sees an inactive tween and a Kill(true)
      // from inside it cannot complete it again. A loops value of -1 never gets in here.
      if (loops >= 0 && completedLoops >= loops) {
        alive = false;
        if (onComplete) Call(onComplete, "OnComplete");
        return false;
      }
      NextLoop();
      // With no duration to subtract, local would never shrink and this loop would not end on an
      // endless tween.
      if (duration <= 0) {  // an instant tween loops once per update
        elapsed = delay;
        return true;
      }
      elapsed -= duration;
      local -= duration;
    }
  }

  // A backward Yoyo loop passes in 1 - t, so it retraces the same eased curve in reverse instead
  // of easing afresh.
  void ApplyAt(float t) { Apply(Evaluate(ease, t)); }

  void Complete() {
    if (!alive) return;
    // A tween killed with complete before its first update still needs its start value, since the
    // setter's value is blended from it.
    if (!started) {
      started = true;
      CaptureStart();
    }
    // An even number of Yoyo loops finishes where it began: with 2 loops the value goes out and
    // back, so the final fraction is 0.
    ApplyAt(loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f);
    alive = false;
    if (onComplete) Call(onComplete, "OnComplete");
  }

  // Where this tween runs, for error lines: "a tween on 'Cube'".
  std::string Site(std::string_view what) const {
    const std::string tween = std::string(what) + " of a tween";
    if (const Object* object = target.Raw()) {
      if (const auto* component = dynamic_cast<const Component*>(object))
        return OperationSite(*component, tween);
      if (const auto* gameObject = dynamic_cast<const GameObject*>(object))
        return tween + " on '" + gameObject->name + "'";
    }
    return tween;
  }

 protected:
  // Called once, before the first Apply.
  virtual void CaptureStart() = 0;
  // The fraction can leave 0..1: the Back and Elastic eases overshoot.
  virtual void Apply(float eased) = 0;
  // Moves start and end on by one loop's change; called between loops of an Incremental tween.
  virtual void Increment() = 0;

 private:
  // A callback that throws ends that call only; the tween runs on.
  void Call(const std::function<void()>& callback, std::string_view what) {
    RunContainedAt([&] { return Site(what); }, callback);
  }

  void NextLoop() {
    switch (loopType) {
      case LoopType::Restart:
        break;
      case LoopType::Yoyo:
        forward = !forward;
        break;
      case LoopType::Incremental:
        Increment();
        break;
    }
  }
};

namespace {

// Blends linearly between two values of a type with +, - and scaling by a float; used here with
// Vec3 and float.
template <class V>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<V()> get, std::function<void(const V&)> set, V to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}

 protected:
  void CaptureStart() override { from_ = get_(); }
  void Apply(float e) override { set_(from_ + (to_ - from_) * e); }
  void Increment() override {
    // A tween from 0 to 360 runs from 360 to 720 in its next loop, so the motion continues without
    // a jump.
    const V change = to_ - from_;
    from_ = to_;
    to_ = to_ + change;
  }

 private:
  std::function<V()> get_;
  std::function<void(const V&)> set_;
  V from_{};
  V to_;
};

// The shortest way between two rotations.
class ShortestRotationTween final : public TweenCore {
 public:
  ShortestRotationTween(std::function<Quat()> get, std::function<void(const Quat&)> set, Quat to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}

 protected:
  void CaptureStart() override { from_ = get_(); }
  // glm::slerp takes the shorter arc, which is what keeps this tween from turning the long way
  // round.
  void Apply(float e) override { set_(glm::slerp(from_, to_, e)); }
  void Increment() override {
    // The rotation that leads from start to end, applied once more on top of the end: a quarter
    // turn about an axis goes on from 90 to 180 degrees.
    const Quat change = to_ * glm::inverse(from_);
    from_ = to_;
    to_ = change * to_;
  }

 private:
  std::function<Quat()> get_;
  std::function<void(const Quat&)> set_;
  Quat from_{1, 0, 0, 0};
  Quat to_;
};

// Owns the list of tweens. Handles share the same cores, so a handle stays usable after its tween
// has left the list.
class TweenService final : public EngineService {
 public:
  explicit TweenService(Engine& engine) : engine_(engine) {}

  void OnPhase(FramePhase phase) override {
    if (phase != FramePhase::Tweens) return;
    const float dt = static_cast<float>(engine_.deltaTime());
    // Tweens made by callbacks join the list and first update next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // The copied pointer and the index both matter: a callback may add a tween, and the growing
      // vector would invalidate references and iterators.
      auto tween = tweens_[i];
      // A getter or setter that throws ends its tween.
      if (!RunContainedAt([&] { return tween->Site("a step"); }, [&] { tween->Advance(dt); }))
        tween->alive = false;
    }
    // Erased only after the walk, so indices stay valid while callbacks run.
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->alive; }),
        tweens_.end());
  }

  // A tween changes its value every frame once its delay is over.
  double SecondsUntilDue() const override {
    double due = Engine::kNothingDue;
    for (const auto& tween : tweens_) {
      // Delay 2 with 0.5 elapsed is due in 1.5 seconds; a running tween gives a negative
      // difference, raised to 0.
      if (tween->alive) due = std::min(due, std::max(0.0, double(tween->delay - tween->elapsed)));
    }
    return due;
  }

  TweenHandle Add(std::shared_ptr<TweenCore> tween) {
    tweens_.push_back(tween);
    return TweenHandle(std::move(tween));
  }

  int Kill(const Object& target, bool complete) {
    int killed = 0;
    // The count is fixed first: tweens that an OnComplete callback adds for the same object
    // survive this call.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
      auto tween = tweens_[i];
      if (!tween->alive || !tween->hasTarget || tween->target.Raw() != &target) continue;
      ++killed;
      if (complete) {
        tween->Complete();
      } else {
        tween->alive = false;
      }
    }
    return killed;
  }

  // Killed tweens stay in the list until the next tween phase, so the flag is tested rather than
  // the list size taken.
  int ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->alive; }));
  }

 private:
  Engine& engine_;
  std::vector<std::shared_ptr<TweenCore>> tweens_;
};

TweenService& Service() {
  return Engine::Current().Service<TweenService>();
}

// The target is the game object, not the Transform, so Tweens::Kill has to be given the game
// object to find these tweens. The getters and setters hold a plain Transform pointer and rely on
// Advance checking the target before it calls them.
TweenHandle AddOn(Transform& t, std::shared_ptr<TweenCore> tween) {
  tween->target = Ref<Object>(&t.gameObject());
  tween->hasTarget = true;
  return Service().Add(std::move(tween));
}

template <class V>
std::shared_ptr<TweenCore> MakeValue(std::function<V()> get, std::function<void(const V&)> set,
                                     V to, float duration) {
  auto tween = std::make_shared<ValueTween<V>>(std::move(get), std::move(set), to);
  tween->duration = duration;
  return tween;
}

TweenHandle RotateTween(Transform& t, const Vec3& toEuler, float duration, RotateMode mode,
                        bool local) {
  Transform* tr = &t;
  // Euler angles are blended as plain numbers here, so 0 to 360 is a full turn. As quaternions
  // both ends would be the same rotation and nothing would move.
  if (mode == RotateMode::FastBeyond360) {
    auto get = [tr, local] { return local ? tr->localEulerAngles() : tr->eulerAngles(); };
    auto set = [tr, local](const Vec3& e) {
      local ? tr->SetLocalEulerAngles(e) : tr->SetEulerAngles(e);
    };
    return AddOn(t, MakeValue<Vec3>(get, set, toEuler, duration));
  }
  auto tween = std::make_shared<ShortestRotationTween>(
      [tr, local] { return local ? tr->localRotation() : tr->rotation(); },
      [tr, local](const Quat& q) { local ? tr->SetLocalRotation(q) : tr->SetRotation(q); },
      EulerToQuat(toEuler));
  tween->duration = duration;
  return AddOn(t, std::move(tween));
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (core_) core_->ease = ease == Ease::Unset ? Ease::Linear : ease;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (core_) {
    // Any negative count means endless, and 0 is raised to 1, so a tween runs at least one loop.
    core_->loops = count < 0 ? -1 : std::max(count, 1);
    core_->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (core_) core_->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  if (core_) core_->onUpdate = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (core_) core_->onComplete = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::SetTarget(const Object& target) {
  if (core_) {
    // The cast only satisfies Ref; the target serves as a lifetime check, for matching in Kill and
    // for error text.
    core_->target = Ref<Object>(const_cast<Object*>(&target));
    core_->hasTarget = true;
  }
  return *this;
}
void TweenHandle::Kill(bool complete) {
  if (!core_) return;
  if (complete) {
    core_->Complete();
  } else {
    // No value is written and OnComplete is not called.
    core_->alive = false;
  }
}
bool TweenHandle::IsActive() const {
  return core_ && core_->alive;
}
int TweenHandle::CompletedLoops() const {
  return core_ ? core_->completedLoops : 0;
}

TweenHandle Tweens::Move(Transform& t, const Vec3& to, float duration) {
  Transform* tr = &t;
  return AddOn(t, MakeValue<Vec3>([tr] { return tr->position(); },
                                  [tr](const Vec3& v) { tr->SetPosition(v); }, to, duration));
}

TweenHandle Tweens::LocalMove(Transform& t, const Vec3& to, float duration) {
  Transform* tr = &t;
  return AddOn(t, MakeValue<Vec3>([tr] { return tr->localPosition(); },
                                  [tr](const Vec3& v) { tr->SetLocalPosition(v); }, to, duration));
}

TweenHandle Tweens::Rotate(Transform& t, const Vec3& toEuler, float duration, RotateMode mode) {
  return RotateTween(t, toEuler, duration, mode, false);
}

TweenHandle Tweens::LocalRotate(Transform& t, const Vec3& toEuler, float duration,
                                RotateMode mode) {
  return RotateTween(t, toEuler, duration, mode, true);
}

TweenHandle Tweens::Scale(Transform& t, const Vec3& to, float duration) {
  Transform* tr = &t;
  return AddOn(t, MakeValue<Vec3>([tr] { return tr->localScale(); },
                                  [tr](const Vec3& v) { tr->SetLocalScale(v); }, to, duration));
}

// Has no target, so Tweens::Kill passes it by: it runs until it finishes, its getter or setter
// throws, or its handle kills it.
TweenHandle Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to,
                          float duration) {
  return Service().Add(MakeValue<float>(
      std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, duration));
}

int Tweens::Kill(const Object& target, bool complete) {
  return Service().Kill(target, complete);
}
int Tweens::ActiveCount() {
  return Service().ActiveCount();
}

}  // namespace gp
