#pragma once
// The shader programs of the three shadings. All share one vertex stage and one set
// of vertex inputs; the sources stay within GLSL ES 3.00 (see the .cpp). Each shading
// comes in three forms (ProgramForm) that draw the same bits where they apply.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_handles.h"
#include "platform/render/gl/program_cache.h"

namespace gp::gl {

// Vertex inputs. 0..2 come from the mesh, 3..8 once per instance.
inline constexpr GLuint kPositionLocation = 0;
inline constexpr GLuint kNormalLocation = 1;
inline constexpr GLuint kUvLocation = 2;
inline constexpr GLuint kModelLocation = 3;  // four columns: 3, 4, 5, 6
inline constexpr GLuint kTintLocation = 7;
inline constexpr GLuint kUvRectLocation = 8;

// What a program reads per instance. Llvmpipe shades vertices and sets up every value
// passed on to the fragments per triangle on the drawing thread: a tint shared by a
// whole draw is cheaper as a uniform (a board's merged markers drew 10 to 20 % faster),
// and a single instance that is only moved needs no per-instance inputs at all.
enum class ProgramForm : std::uint8_t {
  PerInstance,  // model, tint and texture rectangle of each instance
  SharedTint,   // model and texture rectangle of each instance, u_tint for all
  Moved,        // one instance: u_offset, u_tint, the whole texture
};
inline constexpr std::size_t kProgramForms = 3;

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
  GLint tint = -1;         // SharedTint and Moved only
  GLint offset = -1;       // Moved only
};

// How a program came to be.
enum class ProgramOrigin : std::uint8_t { Compiled, Loaded };

// Compiles and links the program of one shading, as "#version 330 core" on desktop GL
// or "#version 300 es" on GLES. Throws std::runtime_error with the compiler's log.
// With a cache (and a GL that has program binaries), a binary kept for this driver and
// these sources is loaded instead; one the cache or the GL refuses is logged and the
// program compiled, and a compiled program's binary is kept.
ShadingProgram BuildShadingProgram(Shading shading, ProgramForm form, bool es,
                                   ProgramCache* cache = nullptr, ProgramOrigin* origin = nullptr);

// What a kept binary of the program must match on the current context.
ProgramKey ShadingProgramKey(Shading shading, ProgramForm form, bool es);
// The current context's vendor, renderer, version and shading language version, one
// line each.
std::string DriverIdentity();
// True when the current context can give and take program binaries.
bool HasProgramBinaries();

}  // namespace gp::gl
