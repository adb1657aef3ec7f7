#pragma once
// Draws draw lists with OpenGL 3.3 core (or GLES 3.0) into whatever framebuffer is
// bound: an offscreen Framebuffer for headless runs, a window's default framebuffer
// on desktop. All it needs is a current GL context, a bound target and its size.
//
// A frame: opaque items first, grouped by mesh, texture and shading and drawn
// instanced (one draw call per group); then transparent items blended, ordered by
// sortOrder and back to front, consecutive items of one group sharing a draw call;
// then text, as textured glyph quads in one draw call. GPU copies of meshes and
// textures are cached by id and version and dropped when unused for a while; the
// instance data of a draw is uploaded only when no kept buffer holds it already.
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "platform/render/draw_list.h"
#include "platform/render/gl/glyph_atlas.h"

namespace gp {

namespace gl {
class ProgramCache;
}

// How a renderer gets its shader programs. By default each is compiled when a draw
// first needs it (a frame uses a few of the nine).
struct GlRendererOptions {
  // Keeps compiled programs between runs and loads them from there (may be null).
  std::shared_ptr<gl::ProgramCache> programCache;
  // Builds every program at construction (and throws if one does not build).
  bool compileEagerly = false;
};

// The shader programs a renderer has built so far.
struct ProgramStats {
  int compiled = 0;
  int loaded = 0;  // from the program cache
  int failed = 0;  // did not build: their items are not drawn (logged once each)
};

// The light of the Lit and Gem shadings.
struct DirectionalLight {
  Vec3 direction{0.35f, -1.0f, 0.55f};  // the way the light travels (world space)
  Color color = Color::White();
  float ambient = 0.4f;  // share of the tint seen on faces turned away from the light
};

// What the last Draw() did.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;  // mesh items drawn
  int glyphs = 0;     // glyph quads drawn
  int meshUploads = 0;
  std::size_t meshBytes = 0;  // of vertices and indices uploaded
  int textureUploads = 0;
  int picturesReleased = 0;  // uploaded pictures whose CPU pixels were let go
  int instanceUploads = 0;   // 0 when a buffer held this draw's instances already
  int uniformTintDraws = 0;  // draw calls whose one shared tint was a uniform
  int movedDraws = 0;        // of those, draws of one only moved instance from uniforms
};

class GlRenderer {
 public:
  // Needs a current context; text uses DejaVu Sans (GlyphAtlas::FindDefaultFont()).
  // Throws std::runtime_error when the font is missing, or (compiling eagerly) when a
  // shader does not build.
  GlRenderer();
  explicit GlRenderer(GlRendererOptions options);
  explicit GlRenderer(GlyphAtlas glyphs, GlRendererOptions options = {});
  // The context it was made with must still be current.
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws one camera's view into the bound framebuffer, whose size is width x height
  // (nothing happens for an empty size). Items without a mesh, empty meshes and texts
  // that are empty or of size <= 0 are skipped. The pixels behind the draw lists'
  // texture views must stay valid until Draw returns.
  void Draw(const CameraView& camera, std::span<const DrawItem> items,
            std::span<const TextItem> texts, int width, int height);

  void SetLight(const DirectionalLight& light);
  const DirectionalLight& Light() const;
  const RenderStats& LastStats() const;
  const ProgramStats& Programs() const;
  // Builds every program not built yet; false when one does not build (logged).
  bool BuildAllPrograms();

  const GlyphAtlas& Glyphs() const;
  // Size of a text as Draw lays it out (see GlyphAtlas::MeasureText).
  Vec2 MeasureText(std::string_view text, float size) const;

  // Blocks until the GL has finished every command issued so far.
  void Finish();
  // Frees every cached GPU mesh, texture and instance buffer (they are made again when
  // next drawn).
  void ClearCaches();
  std::size_t CachedMeshCount() const;
  std::size_t CachedTextureCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace gp
