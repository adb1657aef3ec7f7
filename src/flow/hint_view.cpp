#include "flow/hint_view.h"

#include <algorithm>
#include <cmath>

namespace gp {
namespace {

// Each step out multiplies the size by this much.
constexpr float kZoomOutStep = 1.25f;

bool Overlaps(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

float Area(const UiRect& r) {
  const Vec2 size = glm::max(r.size(), Vec2(0));
  return size.x * size.y;
}

Vec3 Clamped(Vec3 local, const CameraConstraint& constraint) {
  const bool axes[3] = {constraint.constrainX, constraint.constrainY, constraint.constrainZ};
  for (int a = 0; a < 3; ++a) {
    if (axes[a]) local[a] = std::clamp(local[a], constraint.minimum[a], constraint.maximum[a]);
  }
  return local;
}

// Where `world` shows on the screen with the camera moved by `move` (world units) and
// zoomed to `size`. An orthographic view is affine in both, so this follows from the
// camera's present projection without moving it.
struct ScreenModel {
  Vec2 centre{0};
  Vec2 now{0};       // the point's screen position now
  Vec2 perRight{0};  // screen motion of the point per world unit it moves along the camera's right
  Vec2 perUp{0};
  float sizeNow = 1;

  Vec2 Landing(const Vec3& move, const Vec3& right, const Vec3& up, float size) const {
    const float scale = sizeNow / size;
    const Vec2 zoomed = centre + (now - centre) * scale;
    return zoomed - (perRight * glm::dot(move, right) + perUp * glm::dot(move, up)) * scale;
  }
};

}  // namespace

UiRect OpenScreenArea(const UiRect& screen, const std::vector<UiRect>& covers) {
  UiRect open = screen;
  for (const UiRect& cover : covers) {
    if (Area(cover) <= 0 || !Overlaps(open, cover)) continue;
    UiRect sides[4] = {open, open, open, open};
    sides[0].min.x = cover.max.x;  // keep what lies right of it
    sides[1].max.x = cover.min.x;  // left of it
    sides[2].min.y = cover.max.y;  // above it
    sides[3].max.y = cover.min.y;  // below it
    open = *std::max_element(std::begin(sides), std::end(sides),
                             [](const UiRect& a, const UiRect& b) { return Area(a) < Area(b); });
  }
  return open;
}

UiRect Inset(const UiRect& area, float share) {
  const Vec2 margin = area.size() * share;
  return {area.min + margin, area.max - margin};
}

bool Contains(const UiRect& area, Vec2 point) {
  return point.x >= area.min.x && point.x <= area.max.x && point.y >= area.min.y &&
         point.y <= area.max.y;
}

CameraPlan PlanCameraFor(const Camera& camera, const Vec3& world, Vec2 target,
                         const UiRect& keepInside, float size, float maxSize,
                         const CameraConstraint* constraint) {
  const Transform& view = camera.transform();
  const Vec3 right = view.right();
  const Vec3 up = view.up();
  const Engine& engine = camera.engine();
  ScreenModel model;
  model.centre = Vec2(engine.screenWidth(), engine.screenHeight()) * 0.5f;
  model.now = Vec2(camera.WorldToScreenPoint(world));
  model.perRight = Vec2(camera.WorldToScreenPoint(world + right)) - model.now;
  model.perUp = Vec2(camera.WorldToScreenPoint(world + up)) - model.now;
  model.sizeNow = std::max(camera.orthographicSize, 1e-3f);
  const Transform* parent = view.parent();
  const Vec3 from = view.position();

  CameraPlan plan;
  for (float s = size;; s = std::min(s * kZoomOutStep, maxSize)) {
    // The camera motion along its right and up that brings the point onto the target.
    const float scale = model.sizeNow / s;
    const Vec2 zoomed = model.centre + (model.now - model.centre) * scale;
    const Vec2 miss = (zoomed - target) / scale;
    const float det = model.perRight.x * model.perUp.y - model.perRight.y * model.perUp.x;
    Vec3 move{0};
    if (std::abs(det) > 1e-9f) {
      const float alongRight = (miss.x * model.perUp.y - miss.y * model.perUp.x) / det;
      const float alongUp = (model.perRight.x * miss.y - model.perRight.y * miss.x) / det;
      move = right * alongRight + up * alongUp;
    }
    Vec3 local = parent ? parent->InverseTransformPoint(from + move) : from + move;
    if (constraint) local = Clamped(local, *constraint);
    const Vec3 reached = parent ? parent->TransformPoint(local) : local;
    plan.localPosition = local;
    plan.size = s;
    plan.landing = model.Landing(reached - from, right, up, s);
    plan.fits = Contains(keepInside, plan.landing);
    if (plan.fits || s >= maxSize) return plan;
  }
}

}  // namespace gp
