/*
 * Wires the per-instance inputs of the bound vertex array: they are enabled once, then pointed at
 * a run of Instance records in a buffer.
 */
#include "platform/render/gl/instance_layout.h"

#include <cstdint>

#include "platform/render/gl/shading_programs.h"

namespace gp::gl {
namespace {

const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

void EnableInstanceAttributes() {
  // Relies on the instance inputs having consecutive locations, the matrix taking four of them,
  // one per column.
  for (GLuint location = kModelLocation; location <= kUvRectLocation; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
}

void PointInstanceAttributes(GLuint buffer, std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // The first instance becomes a byte offset: for first = 2 the base is 2 * 96 = 192, matrix
  // column 1 starts at 208 and the tint at 256.
  const std::size_t base = first * sizeof(Instance);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(kModelLocation + column, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
  }
  glVertexAttribPointer(kTintLocation, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(Instance, tint)));
  glVertexAttribPointer(kUvRectLocation, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(Instance, uvRect)));
}

}  // namespace gp::gl
