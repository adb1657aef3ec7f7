#pragma once
// The shader programs of the three shadings. All share one vertex stage and one set
// of vertex inputs; the sources stay within GLSL ES 3.00 (see the .cpp).
#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_handles.h"

namespace gp::gl {

// Vertex inputs. 0..2 come from the mesh, 3..8 once per instance.
inline constexpr GLuint kPositionLocation = 0;
inline constexpr GLuint kNormalLocation = 1;
inline constexpr GLuint kUvLocation = 2;
inline constexpr GLuint kModelLocation = 3;  // four columns: 3, 4, 5, 6
inline constexpr GLuint kTintLocation = 7;
inline constexpr GLuint kUvRectLocation = 8;

struct ShadingProgram {
  Program program;
  GLint viewProjection = -1;
  GLint lightDirection = -1;  // the way the light travels, world space
  GLint lightColor = -1;
  GLint ambient = -1;
  GLint eyePosition = -1;
  GLint viewForward = -1;
  GLint orthographic = -1;  // 1: every view ray runs along viewForward
  GLint texture = -1;
  GLint forceOpaque = -1;  // 1: alpha written as 1
};

// Compiles and links the program of one shading, as "#version 330 core" on desktop GL
// or "#version 300 es" on GLES. Throws std::runtime_error with the compiler's log.
ShadingProgram BuildShadingProgram(Shading shading, bool es);

}  // namespace gp::gl
