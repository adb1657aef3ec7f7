#pragma once
// The geometry of the work view's hint: which part of the screen the interface leaves
// open over the board, and where an orthographic camera must stand (within its position
// constraint) and how far it must zoom for a world point to show in that open part.
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/gestures.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gp {

// The screen less the covering rectangles: each one that reaches into what is left cuts
// off the side of it (left, right, bottom or top) that keeps the most room. Empty covers
// (nothing shown) cut nothing.
UiRect OpenScreenArea(const UiRect& screen, const std::vector<UiRect>& covers);

// The open rectangle shrunk by a share of its size on every side.
UiRect Inset(const UiRect& area, float share);

bool Contains(const UiRect& area, Vec2 point);

struct CameraPlan {
  Vec3 localPosition{0};
  float size = 0;
  // Where the point lands on the screen from there.
  Vec2 landing{0};
  // The landing lies inside the area asked for.
  bool fits = false;
};

// Where the camera must go for `world` to land on `target` at orthographic size `size`,
// kept inside the constraint's box (when one is given) as the constraint keeps it; the
// size is raised, by steps up to maxSize, until the point lands inside `keepInside`. The
// camera itself is not moved.
CameraPlan PlanCameraFor(const Camera& camera, const Vec3& world, Vec2 target,
                         const UiRect& keepInside, float size, float maxSize,
                         const CameraConstraint* constraint);

}  // namespace gp
