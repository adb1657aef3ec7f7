// Main-thread CPU of one draw of a board's worth of marker quads (grid x grid quads of
// about 15 pixels across a 1080 x 1920 target, see-through and textured, merged into
// one mesh) on Mesa llvmpipe, in each form of the renderer's programs
// (gl::ProgramForm) and with a program like the reference renderer's (a uniform
// transform and tint, nothing per instance). Llvmpipe shades the vertices and sets up
// and bins the triangles on the calling thread, and rasterises on threads of its own:
// that thread's time is what a form costs the frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl/egl_headless_context.h"
#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/gl_handles.h"
#include "platform/render/gl/gpu_mesh_cache.h"
#include "platform/render/gl/gpu_texture_cache.h"
#include "platform/render/gl/instance_layout.h"
#include "platform/render/gl/shading_programs.h"

namespace gp {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Positions in pixels, relative to the board's centre.
Mesh MarkerGrid(int grid) {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;
  const float cell = static_cast<float>(kWidth) / static_cast<float>(grid);
  const float half = 0.45f * cell;
  const Vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (int row = 0; row < grid; ++row) {
    for (int column = 0; column < grid; ++column) {
      const Vec2 centre((static_cast<float>(column) + 0.5f) * cell - kWidth / 2.0f,
                        (static_cast<float>(row) + 0.5f) * cell - kWidth / 2.0f);
      const auto base = static_cast<std::uint32_t>(positions.size());
      for (const Vec2& c : corners) {
        positions.emplace_back(centre + c * half, 0.0f);
        normals.emplace_back(0, 0, -1);
        uvs.emplace_back((c + 1.0f) * 0.5f);
      }
      for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    }
  }
  Mesh mesh;
  mesh.Set(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
  return mesh;
}

constexpr const char* kReferenceVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_modelViewProjection;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = u_modelViewProjection * vec4(a_position, 1.0);
}
)";

constexpr const char* kReferenceFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_tint;
layout(location = 0) out vec4 o_color;
void main() { o_color = u_tint * texture(u_texture, v_uv); }
)";

gl::Program ReferenceProgram() {
  gl::Program program(glCreateProgram());
  std::array<gl::Shader, 2> shaders{gl::Shader(glCreateShader(GL_VERTEX_SHADER)),
                                    gl::Shader(glCreateShader(GL_FRAGMENT_SHADER))};
  const char* sources[2] = {kReferenceVertex, kReferenceFragment};
  for (std::size_t i = 0; i < 2; ++i) {
    glShaderSource(shaders[i].Get(), 1, &sources[i], nullptr);
    glCompileShader(shaders[i].Get());
    glAttachShader(program.Get(), shaders[i].Get());
  }
  glLinkProgram(program.Get());
  return program;
}

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Each iteration draws the grid once in every form, one after the other (so a machine
// whose load drifts slows them alike), each on a cleared target, and times the draw call
// alone: llvmpipe has shaded, set up and binned all of it when the call returns. The
// counters are the medians per form in ms; the CPU column covers all four draws and the
// clears.
void BM_MarkerDrawForms(benchmark::State& state) {
  EglHeadlessContext context;
  Framebuffer target(kWidth, kHeight);
  target.Bind();
  glViewport(0, 0, kWidth, kHeight);

  const Mesh mesh = MarkerGrid(static_cast<int>(state.range(0)));
  gl::GpuMeshCache meshes;
  meshes.Use(mesh, 1);  // leaves the mesh's vertex array bound
  // One instance: moved to the board's centre, as a merged mesh's anchor.
  const Vec3 anchor(kWidth / 2.0f, kHeight / 2.0f, 0.5f);
  const Color tint{0, 1, 0, 1};
  gl::Instance instance{};
  const Mat4 model = glm::translate(Mat4(1.0f), anchor);
  std::memcpy(instance.model, &model[0][0], sizeof instance.model);
  std::memcpy(instance.tint, &tint, sizeof instance.tint);
  instance.uvRect[2] = instance.uvRect[3] = 1;
  gl::Buffer instances = gl::MakeBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, instances.Get());
  glBufferData(GL_ARRAY_BUFFER, sizeof instance, &instance, GL_STATIC_DRAW);
  gl::PointInstanceAttributes(instances.Get(), 0);

  const std::vector<std::uint8_t> pixels(32 * 32 * 4, 80);
  gl::Texture texture = gl::MakeTexture();
  gl::UploadRgba(texture.Get(), 32, 32, pixels.data(), false, 1000, false);

  // Pixels to clip space: a view whose last row is 0 0 0 1, as an orthographic camera's.
  const Mat4 viewProjection = glm::scale(Mat4(1.0f), Vec3(2.0f / kWidth, 2.0f / kHeight, 1)) *
                              glm::translate(Mat4(1.0f), Vec3(-kWidth / 2.0f, -kHeight / 2.0f, 0));
  std::array<gl::ShadingProgram, gl::kProgramForms> forms;
  for (std::size_t f = 0; f < forms.size(); ++f) {
    forms[f] = gl::BuildShadingProgram(Shading::Unlit, static_cast<gl::ProgramForm>(f), false);
    glUseProgram(forms[f].program.Get());
    glUniformMatrix4fv(forms[f].viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(forms[f].texture, 0);
    glUniform1f(forms[f].forceOpaque, 0);
    glUniform4f(forms[f].tint, tint.r, tint.g, tint.b, tint.a);
    glUniform3f(forms[f].offset, anchor.x, anchor.y, anchor.z);
  }
  const gl::Program reference = ReferenceProgram();
  glUseProgram(reference.Get());
  const Mat4 modelViewProjection = viewProjection * model;
  glUniformMatrix4fv(glGetUniformLocation(reference.Get(), "u_modelViewProjection"), 1, GL_FALSE,
                     &modelViewProjection[0][0]);
  glUniform1i(glGetUniformLocation(reference.Get(), "u_texture"), 0);
  glUniform4f(glGetUniformLocation(reference.Get(), "u_tint"), tint.r, tint.g, tint.b, tint.a);
  const std::array<GLuint, 4> programs{forms[0].program.Get(), forms[1].program.Get(),
                                       forms[2].program.Get(), reference.Get()};

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0.2f, 0.3f, 0.4f, 1);
  const auto indexCount = static_cast<GLsizei>(mesh.Indices().size());
  std::array<std::vector<double>, 4> times;
  auto drawAll = [&](bool keep) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      glUseProgram(programs[p]);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glDepthMask(GL_FALSE);
      glFinish();
      const double start = ThreadMilliseconds();
      glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, 1);
      if (keep) times[p].push_back(ThreadMilliseconds() - start);
      glFinish();
    }
  };
  drawAll(false);  // shader warm-up
  for (auto _ : state)
    drawAll(true);
  state.counters["per_instance_ms"] = Median(times[0]);
  state.counters["shared_tint_ms"] = Median(times[1]);
  state.counters["moved_ms"] = Median(times[2]);
  state.counters["reference_ms"] = Median(times[3]);
  state.counters["triangles"] = static_cast<double>(indexCount / 3);
}

BENCHMARK(BM_MarkerDrawForms)
    ->ArgNames({"Grid"})
    ->Arg(64)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(10.0);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
