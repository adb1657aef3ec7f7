#pragma once
// Cutting interface meshes to a screen rectangle (the rectangle of a RectMask2D).
#include <memory>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/ui/ui_layout.h"

namespace gp {

enum class ClipOutcome {
  Inside,   // wholly inside: draw the mesh as it is
  Outside,  // wholly outside: draw nothing
  Cut,      // partly inside: draw the cut mesh, which is in screen pixels
};

struct ClippedMesh {
  ClipOutcome outcome = ClipOutcome::Inside;
  std::shared_ptr<Mesh> mesh;  // Cut only; its model matrix is the identity
};

// The part of `mesh`, placed on the screen by `screenFromLocal`, inside `clip`.
// Texture coordinates are carried along the cut edges.
ClippedMesh ClipToScreenRect(const Mesh& mesh, const Mat4& screenFromLocal, const UiRect& clip);

// True for a clip rectangle that covers everything (no mask above).
bool IsUnclipped(const UiRect& clip);

}  // namespace gp
