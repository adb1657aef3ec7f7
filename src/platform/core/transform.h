#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the
// ordered list of its children (which the transform owns).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace gp {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
  void SetLocalPose(const Vec3& p, const Quat& q, const Vec3& s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

  // World axes of this transform.
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }

  // Rotates by Euler degrees about the local axes (self) or the world axes.
  void Rotate(const Vec3& degrees, bool worldSpace = false);

  Transform* parent() const { return parent_; }
  Transform& root();
  // Moves this object under parent (nullptr: to the scene root). With
  // worldPositionStays the world pose is kept; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(childCount() - 1); }
  // The first direct child with this name, or nullptr.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform& other) const;

  // Changes whenever this transform's world matrix may have changed.
  std::uint64_t ChangeStamp() const { return changeStamp_; }
  // From now on every move of this transform is noted in the engine's move journal.
  void WatchMoves() { watchMoves_ = true; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class MoveJournal;
  void MarkDirty();
  void DetachChild(GameObject& child);

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  bool watchMoves_ = false;
  std::uint16_t journalEntries_ = 0;  // entries naming this transform in the move journal
  std::uint64_t changeStamp_ = 0;
};

}  // namespace gp
