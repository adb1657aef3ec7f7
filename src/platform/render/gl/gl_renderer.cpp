/*
 * Turns a camera and its draw lists into batches of instances, uploads whatever the GPU does not
 * hold yet and issues one instanced draw call per batch. Draw() runs the whole path: the batcher
 * fills the instance and batch arrays, UploadInstances() finds or fills a buffer for them, and
 * each batch then picks its program, render state, texture and mesh. Everything that outlives a
 * call sits in State: programs, caches, glyph atlas, statistics and a frame counter that ages the
 * caches. GL state changes are skipped within one Draw() when the value is already set, and
 * nothing is assumed about the state left by earlier calls.
 */
#include "platform/render/gl/gl_renderer.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl/draw_batches.h"
#include "platform/render/gl/gl_handles.h"
#include "platform/render/gl/gpu_mesh_cache.h"
#include "platform/render/gl/gpu_texture_cache.h"
#include "platform/render/gl/instance_layout.h"
#include "platform/render/gl/shading_programs.h"

namespace gp {
namespace {

// GPU copies unused for this many Draw() calls are dropped.
constexpr std::uint64_t kCacheLifetime = 256;
// Glyphs are minified smoothly down to 1/8 of the atlas size; deeper mipmap levels
// would blend neighbouring glyphs into each other.
constexpr int kGlyphMaxMipLevel = 3;
// Instance buffers kept with their contents (a frame draws a camera or two and the
// interface's overlays).
constexpr std::size_t kInstanceBuffers = 4;

}  // namespace

struct GlRenderer::State {
  State(GlyphAtlas atlas, GlRendererOptions options)
      : glyphs(std::move(atlas)), programCache(std::move(options.programCache)) {}

  GlyphAtlas glyphs;
  std::shared_ptr<gl::ProgramCache> programCache;
  // Asks the current context, so State can only be made once there is one.
  bool es = !gl::IsDesktopGl();
  DirectionalLight light;
  RenderStats stats;
  std::uint64_t frame = 0;

  // By shading, then by form; built when first used.
  struct ProgramSlot {
    gl::ShadingProgram program;
    bool tried = false;
  };
  // Indexed by the numeric value of Shading, so a fourth shading needs a larger array here as well
  // as an entry in kShadings.
  std::array<std::array<ProgramSlot, gl::kProgramForms>, 3> programs;
  ProgramStats programStats;
  gl::GpuMeshCache meshes;
  gl::GpuTextureCache textures;
  gl::Texture white;
  gl::Texture atlasTexture;
  // 0 means nothing is uploaded; a GlyphAtlas counts its versions from 1, so the two cannot match
  // by accident.
  std::uint64_t atlasVersion = 0;
  int atlasWidth = 0, atlasHeight = 0;
  Mesh glyphQuad = Mesh::Quad();

  // Instance buffers with what each holds: a draw whose instances one of them holds
  // already uploads nothing.
  struct InstanceBuffer {
    gl::Buffer buffer = gl::MakeBuffer();
    std::size_t capacity = 0;  // bytes
    std::vector<gl::Instance> content;
    std::uint64_t lastUsed = 0;
  };
  std::vector<InstanceBuffer> instanceBuffers;
  std::uint64_t draws = 0;
  gl::DrawBatcher batcher;
  std::vector<gl::Instance> instances;
  std::vector<gl::Batch> batches;

  // Brings the GPU copy of the atlas up to date and returns it. Laying out text may add glyphs and
  // raise the version, so this must run after the batcher has laid out all texts of the draw.
  GLuint AtlasTexture() {
    if (!atlasTexture) atlasTexture = gl::MakeTexture();
    if (atlasVersion != glyphs.Version() || atlasWidth != glyphs.Width() ||
        atlasHeight != glyphs.Height()) {
      // The existing store is reused only if it has the same size and was filled before; a grown
      // atlas, or one after ClearCaches(), is uploaded afresh.
      const bool sameSize = atlasWidth == glyphs.Width() && atlasHeight == glyphs.Height();
      gl::UploadRgba(atlasTexture.Get(), glyphs.Width(), glyphs.Height(), glyphs.Pixels().data(),
                     sameSize && atlasVersion != 0, kGlyphMaxMipLevel);
      atlasVersion = glyphs.Version();
      atlasWidth = glyphs.Width();
      atlasHeight = glyphs.Height();
      ++stats.textureUploads;
    }
    return atlasTexture.Get();
  }

  // The program of a shading and form, built now if it was not; nullptr when it does
  // not build (logged the first time).
  const gl::ShadingProgram* Program(Shading shading, gl::ProgramForm form, bool rethrow = false) {
    ProgramSlot& slot = programs[static_cast<std::size_t>(shading)][static_cast<std::size_t>(form)];
    if (!slot.tried) {
      // Set before the build, so that a program that fails is not built and logged again on every
      // later draw.
      slot.tried = true;
      try {
        gl::ProgramOrigin origin = gl::ProgramOrigin::Compiled;
        slot.program = gl::BuildShadingProgram(shading, form, es, programCache.get(), &origin);
        ++(origin == gl::ProgramOrigin::Loaded ? programStats.loaded : programStats.compiled);
      } catch (const std::exception& e) {
        ++programStats.failed;
        Log::Error(std::string(e.what()) + "; its items are not drawn");
        // Only eager construction asks for this; a draw goes on without the items of this program.
        if (rethrow) throw;
      }
    }
    return slot.program.program ? &slot.program : nullptr;
  }

  // The buffer holding this draw's instances, uploaded if none held them already.
  GLuint UploadInstances() {
    // Counts calls as a clock for lastUsed. It is separate from the frame counter, which also
    // advances for draws with no batches.
    ++draws;
    const std::size_t bytes = instances.size() * sizeof(gl::Instance);
    InstanceBuffer* chosen = nullptr;
    for (InstanceBuffer& held : instanceBuffers) {
      // The contents are compared byte by byte with the CPU copy. Values that are equal but stored
      // differently, such as 0.0 and -0.0, merely cost an upload.
      if (held.content.size() == instances.size() &&
          std::memcmp(held.content.data(), instances.data(), bytes) == 0) {
        held.lastUsed = draws;
        return held.buffer.Get();
      }
      // Remembers the buffer left unused for longest, to be overwritten if all are taken.
      if (!chosen || held.lastUsed < chosen->lastUsed) chosen = &held;
    }
    // While there is room a new buffer is added instead. This replaces the pointer found above,
    // which emplace_back may have invalidated by moving the elements.
    if (instanceBuffers.size() < kInstanceBuffers) chosen = &instanceBuffers.emplace_back();
    chosen->lastUsed = draws;
    chosen->content = instances;
    glBindBuffer(GL_ARRAY_BUFFER, chosen->buffer.Get());
    // Grows by at least half to avoid resizing for each small increase: from 1000 bytes, a need of
    // 1100 gives 1500 and a need of 2000 gives 2000. The capacity never shrinks.
    if (bytes > chosen->capacity) chosen->capacity = std::max(bytes, chosen->capacity * 3 / 2);
    // A fresh store: the GL need not wait for earlier draws from this buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(chosen->capacity), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    ++stats.instanceUploads;
    return chosen->buffer.Get();
  }
};

namespace {

// With the three forms below these make the nine programs that eager construction and
// BuildAllPrograms() go through.
constexpr Shading kShadings[] = {Shading::Unlit, Shading::Lit, Shading::Gem};
constexpr gl::ProgramForm kForms[] = {gl::ProgramForm::PerInstance, gl::ProgramForm::SharedTint,
                                      gl::ProgramForm::Moved};

}  // namespace

GlRenderer::GlRenderer() : GlRenderer(GlyphAtlas()) {}

GlRenderer::GlRenderer(GlRendererOptions options) : GlRenderer(GlyphAtlas(), std::move(options)) {}

GlRenderer::GlRenderer(GlyphAtlas glyphs, GlRendererOptions options) {
  // Read before the options are moved into State.
  const bool eager = options.compileEagerly;
  state_ = std::make_unique<State>(std::move(glyphs), std::move(options));
  State& s = *state_;
  if (eager) {
    // The first program that does not build throws out of the constructor, after being counted and
    // logged.
    for (Shading shading : kShadings) {
      for (gl::ProgramForm form : kForms)
        s.Program(shading, form, true);
    }
  }
  // Bound for batches without a picture of their own, so that sampling the texture gives 1 in
  // every channel and the programs need no untextured variant.
  s.white = gl::MakeTexture();
  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl::UploadRgba(s.white.Get(), 1, 1, white, false, 0);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Draw(const CameraView& camera, std::span<const DrawItem> items,
                      std::span<const TextItem> texts, int width, int height) {
  State& s = *state_;
  // Cleared before the size test, so LastStats() reports zeros after a draw into an empty size.
  s.stats = {};
  if (width <= 0 || height <= 0) return;
  ++s.frame;

  s.batcher.Build(camera, items, texts, s.glyphs, s.instances, s.batches);

  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the colour and depth masks, so all three are reset before
  // clearing; otherwise a mask left by other code would keep old pixels or depths.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  GLbitfield clearBits = 0;
  if (camera.clear) {
    const Color& c = camera.clearColor;
    glClearColor(c.r, c.g, c.b, c.a);
    clearBits |= GL_COLOR_BUFFER_BIT;
  }
  if (camera.clearDepth) clearBits |= GL_DEPTH_BUFFER_BIT;
  if (clearBits != 0) glClear(clearBits);
  // An empty view is still cleared, but needs no upload or drawing state.
  if (s.batches.empty()) return;

  const GLuint instanceBuffer = s.UploadInstances();
  glEnable(GL_DEPTH_TEST);
  // With LEQUAL an item at exactly the depth of an earlier one still shows, so coplanar items
  // appear in drawing order.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Alpha has its own source factor of ONE so that the target's coverage adds up. Alpha 0.5 over
  // an opaque pixel gives 0.5 + 1 * 0.5 = 1; with SRC_ALPHA it would give 0.25 + 0.5 = 0.75 and
  // leave a hole in an opaque picture.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);

  // Per-view values of the shaders.
  const Mat4 viewProjection = camera.projection * camera.view;
  // The inverse view holds the camera's position in its fourth column and its z axis in its third,
  // both in world space.
  const Mat4 cameraToWorld = glm::inverse(camera.view);
  const Vec3 eye(cameraToWorld[3]);
  const Vec3 forward = glm::normalize(Vec3(cameraToWorld[2]));
  // Matrices are column-major, so [2][3] is the factor of z in the resulting w. It is 0 when w
  // does not depend on depth, as in an orthographic projection.
  const bool orthographic = std::fabs(camera.projection[2][3]) < 1e-6f;
  // A view whose last row is exactly 0 0 0 1 (any orthographic one) gives every vertex
  // of an affine model w = 1; interpolating a value shared by all vertices then yields
  // that value exactly, so a tint shared by a draw can be a uniform without moving a
  // single bit of the result.
  const bool unitW = viewProjection[0][3] == 0.0f && viewProjection[1][3] == 0.0f &&
                     viewProjection[2][3] == 0.0f && viewProjection[3][3] == 1.0f;
  Vec3 lightDirection = s.light.direction;
  // Normalising a vector of length 0 would give NaN, so a light without a direction shines
  // straight down.
  lightDirection =
      glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : Vec3(0, -1, 0);

  // What the loop has set so far. The starting values either match the state set above (blending
  // off) or match no real value (-1, 0), which forces the first batch to set its own.
  const gl::ShadingProgram* current = nullptr;
  int currentOpaqueFlag = -1;
  bool blending = false;
  int cull = -1;  // -1 unknown, 0 off, 1 on
  GLenum frontFace = 0;
  GLuint boundTexture = 0;

  for (const gl::Batch& batch : s.batches) {
    // A shared tint goes through a uniform only where that gives the same bits as the per-instance
    // path. A perspective view therefore uses the PerInstance form, even for a batch of one tint.
    const bool uniformTint = unitW && batch.oneTint;
    const gl::ProgramForm form = !uniformTint      ? gl::ProgramForm::PerInstance
                                 : batch.onlyMoved ? gl::ProgramForm::Moved
                                                   : gl::ProgramForm::SharedTint;
    const gl::ShadingProgram* built = s.Program(batch.shading, form);
    // The batch is left out of the statistics too.
    if (!built) continue;
    const gl::ShadingProgram& program = *built;
    if (&program != current) {
      current = &program;
      // Uniforms belong to a program object, so the flag known for the previous program says
      // nothing about this one.
      currentOpaqueFlag = -1;
      glUseProgram(program.program.Get());
      glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
      glUniform3f(program.lightDirection, lightDirection.x, lightDirection.y, lightDirection.z);
      glUniform3f(program.lightColor, s.light.color.r, s.light.color.g, s.light.color.b);
      glUniform1f(program.ambient, s.light.ambient);
      glUniform3f(program.eyePosition, eye.x, eye.y, eye.z);
      glUniform3f(program.viewForward, forward.x, forward.y, forward.z);
      glUniform1f(program.orthographic, orthographic ? 1.0f : 0.0f);
      glUniform1i(program.texture, 0);
    }
    const int opaqueFlag = batch.blended ? 0 : 1;
    if (opaqueFlag != currentOpaqueFlag) {
      currentOpaqueFlag = opaqueFlag;
      glUniform1f(program.forceOpaque, static_cast<float>(opaqueFlag));
    }
    if (uniformTint) {
      // One instance stands for the batch, since all its instances have this tint.
      glUniform4fv(program.tint, 1, s.instances[batch.first].tint);
      ++s.stats.uniformTintDraws;
    }
    if (form == gl::ProgramForm::Moved) {
      // Elements 12 to 14 of the column-major model matrix are its translation.
      glUniform3fv(program.offset, 1, &s.instances[batch.first].model[12]);
      ++s.stats.movedDraws;
    }
    // Blended batches test depth but do not write it, so transparent items are hidden by opaque
    // ones without hiding each other.
    if (batch.blended != blending) {
      blending = batch.blended;
      if (blending) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    // Lit and gem meshes are closed solids: their back faces are never seen. Unlit
    // quads (sprites, glyphs) show from both sides.
    const int wantCull = batch.shading == Shading::Unlit ? 0 : 1;
    if (wantCull != cull) {
      cull = wantCull;
      if (cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
      } else {
        glDisable(GL_CULL_FACE);
      }
    }
    // Meshes wind clockwise seen from the front; a mirroring model turns that round.
    const GLenum wantFront = batch.mirrored ? GL_CCW : GL_CW;
    if (wantFront != frontFace) {
      frontFace = wantFront;
      glFrontFace(frontFace);
    }

    GLuint texture = s.white.Get();
    if (batch.text) {
      texture = s.AtlasTexture();
    } else if (!batch.texture.Empty()) {
      const GLuint cached = s.textures.Use(batch.texture, s.frame);
      // A result of 0 from the cache leaves the white texture in place, so the item is still drawn
      // with its tint.
      if (cached != 0) texture = cached;
    }
    if (texture != boundTexture) {
      boundTexture = texture;
      glBindTexture(GL_TEXTURE_2D, texture);
    }

    const Mesh& mesh = batch.text ? s.glyphQuad : *batch.mesh;
    const gl::GpuMesh& gpu = s.meshes.Use(mesh, s.frame);
    // OpenGL 3.3 and GLES 3.0 have no draw call that takes a first instance, so the instance
    // attributes are pointed at the batch's first element instead.
    gl::PointInstanceAttributes(instanceBuffer, batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++s.stats.drawCalls;
    if (batch.text) {
      s.stats.glyphs += static_cast<int>(batch.count);
    } else {
      s.stats.instances += static_cast<int>(batch.count);
    }
  }

  // With no vertex array bound, later buffer bindings by other code cannot alter the last mesh's.
  // Depth writes and blending are put back because the last batch may have been a blended one.
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  s.stats.meshUploads = s.meshes.TakeUploadCount();
  s.stats.meshBytes = s.meshes.TakeUploadedBytes();
  // Added rather than assigned, because AtlasTexture() may have counted an upload already.
  s.stats.textureUploads += s.textures.TakeUploadCount();
  s.stats.picturesReleased = s.textures.TakeReleaseCount();

  // The sweep runs only at multiples of 256, so an entry can outlive the limit. One last used in
  // frame 257 is newer than the cutoff of 256 at frame 512, and falls behind a cutoff only at
  // frame 768.
  if (s.frame % kCacheLifetime == 0) {
    s.meshes.DropUnusedSince(s.frame - kCacheLifetime);
    s.textures.DropUnusedSince(s.frame - kCacheLifetime);
  }
  // Reads a single error flag, which may also stem from GL calls made before this draw.
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    char text[64];
    std::snprintf(text, sizeof text, "GlRenderer: GL error 0x%04X while drawing", error);
    Log::Error(text);
  }
}

void GlRenderer::SetLight(const DirectionalLight& light) {
  state_->light = light;
}
const DirectionalLight& GlRenderer::Light() const {
  return state_->light;
}
const RenderStats& GlRenderer::LastStats() const {
  return state_->stats;
}
const ProgramStats& GlRenderer::Programs() const {
  return state_->programStats;
}

bool GlRenderer::BuildAllPrograms() {
  bool all = true;
  // Program() stands before the && so that it runs for every pair; the other way round the first
  // failure would stop the rest from being built.
  for (Shading shading : kShadings) {
    for (gl::ProgramForm form : kForms)
      all = state_->Program(shading, form) != nullptr && all;
  }
  return all;
}
const GlyphAtlas& GlRenderer::Glyphs() const {
  return state_->glyphs;
}

Vec2 GlRenderer::MeasureText(std::string_view text, float size) const {
  return state_->glyphs.MeasureText(text, size);
}

void GlRenderer::Finish() {
  glFinish();
}

// Programs, the white texture and the atlas's CPU pixels are kept. The context must be current,
// since the handles delete their objects here.
void GlRenderer::ClearCaches() {
  state_->meshes.Clear();
  state_->textures.Clear();
  state_->instanceBuffers.clear();
  state_->atlasTexture = {};
  // Version 0 makes the next text draw upload the whole atlas into a new texture.
  state_->atlasVersion = 0;
  state_->atlasWidth = state_->atlasHeight = 0;
}

std::size_t GlRenderer::CachedMeshCount() const {
  return state_->meshes.Size();
}
std::size_t GlRenderer::CachedTextureCount() const {
  return state_->textures.Size();
}

}  // namespace gp
