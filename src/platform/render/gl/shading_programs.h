#pragma once
// The shader programs of the three shadings. All share one vertex stage and one set
// of vertex inputs; the sources stay within GLSL ES 3.00 (see the .cpp). Each shading
// comes in two forms that differ only in where the tint is read.
#include <cstdint>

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

// Where a program reads the tint. Llvmpipe sets up every value passed on to the
// fragments per triangle on the drawing thread, so a tint shared by a whole draw is
// cheaper as a uniform (a board's merged markers drew 10 to 20 % faster).
enum class TintInput : std::uint8_t {
  PerInstance,  // each instance's tint input, passed on to the fragments
  Uniform,      // u_tint, one for the whole draw
};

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
  GLint tint = -1;         // TintInput::Uniform only
};

// Compiles and links the program of one shading, as "#version 330 core" on desktop GL
// or "#version 300 es" on GLES. Throws std::runtime_error with the compiler's log.
ShadingProgram BuildShadingProgram(Shading shading, TintInput tint, bool es);

}  // namespace gp::gl
