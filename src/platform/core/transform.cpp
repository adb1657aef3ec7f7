/*
 * Keeps an object's pose as local position, rotation and scale, and builds its world matrix from
 * them only when asked. The local setters store values and call MarkDirty, which stamps the change
 * and invalidates the cached matrices below. The next localToWorldMatrix call rebuilds them up the
 * parent chain. World-space setters first convert into the parent's space. SetParent moves the
 * owning pointer between child lists and the engine's root or template lists.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/engine.h"

namespace gp {

Transform::~Transform() {
  // The journal's entries for this transform would name freed memory.
  if (journalEntries_ > 0) {
    if (Engine* engine = Engine::CurrentOrNull()) engine->moves().LoseAll();
  }
}

void Transform::MarkDirty() {
  Engine& engine = owner_->engine();
  // Counter, stamp and journal come before the early return, so a second move of an already dirty
  // transform is still recorded.
  engine.NoteMove();
  changeStamp_ = engine.ChangeCounter();
  if (watchMoves_) engine.moves().Note(*this);
  if (worldDirty_) return;  // descendants of a dirty transform are dirty already
  worldDirty_ = true;
  for (auto& child : children_)
    child->transform_.MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  // Repeated products drift from unit length, and mat4_cast gives a pure rotation only for a unit
  // quaternion.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalPose(const Vec3& p, const Quat& q, const Vec3& s) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Scale acts first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the point (1,0,0) lands at (7,0,0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    // Asking the parent cleans the ancestors first, so no clean child sits under a dirty parent;
    // MarkDirty's early return depends on this.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
  return Vec3(localToWorldMatrix()[3]);
}

// Multiplies local rotations up the chain instead of taking them from the matrix, where scale is
// mixed in.
Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (Transform* p = parent_; p; p = p->parent_)
    q = p->localRotation_ * q;
  return q;
}

// A per-axis product that ignores rotations between levels, so it can differ from the matrix when
// a rotated child has an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_)
    s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f)) : p);
}

// Solves parent * local = q for the local rotation.
void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

void Transform::Rotate(const Vec3& degrees, bool worldSpace) {
  const Quat delta = EulerToQuat(degrees);
  if (worldSpace) {
    // A delta on the left turns about the world axes, one on the right about the object's own.
    SetRotation(delta * rotation());
  } else {
    SetLocalRotation(localRotation_ * delta);
  }
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw std::out_of_range("Transform child out of bounds: " + std::to_string(index) + " of " +
                            std::to_string(childCount()) + " on \"" + owner_->name + "\"");
  }
  return children_[static_cast<std::size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    const auto roots = owner_->engine().RootObjects();
    auto it = std::find(roots.begin(), roots.end(), owner_);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == owner_) return static_cast<int>(i);
  }
  // Zero also means "not found", so it does not prove that the object is first.
  return 0;
}

// The index counts places after removal: moving A to 2 in A, B, C leaves B, C and gives B, C, A.
// Larger values clamp to the end; root objects are left alone.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const auto& c) { return c.get() == owner_; });
  if (it == siblings.end()) return;
  auto self = *it;
  siblings.erase(it);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, std::move(self));
  owner_->engine().NoteChange();
}

Transform* Transform::Find(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name == name) return &child->transform_;
  }
  return nullptr;
}

// A transform counts as its own child here, which lets SetParent refuse itself as parent too.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

// Drops the parent's owning pointer and leaves the child's parent_ as it was; the caller must hold
// the object and relink it.
void Transform::DetachChild(GameObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it != children_.end()) children_.erase(it);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("Cannot make \"" + owner_->name + "\" a child of its own descendant");
    return;
  }
  Engine& engine = owner_->engine();
  // The world pose has to be read before relinking, since it depends on the old parent.
  const Mat4 world = localToWorldMatrix();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();

  // Keeps the object alive while it is in no list.
  std::shared_ptr<GameObject> self =
      std::static_pointer_cast<GameObject>(owner_->shared_from_this());
  if (parent_) {
    parent_->DetachChild(*owner_);
  } else {
    auto& roots = owner_->isTemplate() ? engine.templates_ : engine.roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(self);
  } else {
    (owner_->isTemplate() ? engine.templates_ : engine.roots_).push_back(self);
  }

  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(Vec3(world[3]), 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRotation);
      // World scale 3 under parent scale 2 gives local 1.5; a zero parent axis gives 0 instead of
      // a division by zero.
      const Vec3 ps = parent_->lossyScale();
      localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = Vec3(world[3]);
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  worldDirty_ = false;  // force MarkDirty to walk the subtree
  MarkDirty();
  // The new parent may be inactive, so the active state is worked out again; a root has nothing
  // above it to switch it off.
  owner_->UpdateActiveInHierarchy(parent_ ? parent_->owner_->activeInHierarchy() : true);
}

}  // namespace gp
