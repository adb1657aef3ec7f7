#pragma once
// What each drawn instance carries to the vertex stage, and how it is wired to the
// per-instance vertex inputs.
#include <cstddef>

#include "platform/render/gl/gl_handles.h"

namespace gp::gl {

struct Instance {
  float model[16];  // column-major local-to-world matrix
  float tint[4];
  float uvRect[4];  // texture coordinates used: uv' = uvRect.xy + uv * uvRect.zw
};
static_assert(sizeof(Instance) == 24 * sizeof(float));

// Enables the per-instance inputs of the bound vertex array (divisor 1).
void EnableInstanceAttributes();
// Points the per-instance inputs of the bound vertex array at `buffer`, starting at
// instance `first`.
void PointInstanceAttributes(GLuint buffer, std::size_t first);

}  // namespace gp::gl
