#pragma once
// What the renderer is asked to draw in one frame: meshes with their poses, tints and
// textures, 3D text items, and the camera they are seen through. Plain data, no
// graphics API: the engine's renderer components fill these in, a drawing backend
// turns them into pixels.
//
// Space is Y up, Z forward, left-handed. A camera looks along its own +Z with +X to
// its right and +Y up. Front faces of every mesh wind clockwise as seen from the
// front, i.e. cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace gp {

// CPU geometry: one position, normal and texture coordinate per vertex, and a
// triangle list of indices into them. Each mesh has a process-wide unique Id() and a
// Version() that goes up whenever its geometry is replaced, so a backend can keep a
// GPU copy and know when to upload again. A scene's meshes are held read-only by their
// assets (MeshAsset), whose loads the engine hears of; the meshes that change are the
// renderer's own, so a change here is not a change of the scene.
class Texture;

class Mesh {
 public:
  Mesh();
  // Throws std::invalid_argument as Set() does.
  Mesh(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
       std::vector<std::uint32_t> indices);
  // A copy is a different mesh: it gets its own id.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  // The moved-to mesh takes over the id and version; the moved-from one is left empty
  // under a fresh id.
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;

  // Replaces the geometry. normals and uvs must have one entry per position, the
  // index count must be a multiple of 3 and every index must name a position;
  // otherwise throws std::invalid_argument and leaves the mesh as it was.
  void Set(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
           std::vector<std::uint32_t> indices);

  const std::vector<Vec3>& Positions() const { return positions_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  const std::vector<Vec2>& Uvs() const { return uvs_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  std::size_t TriangleCount() const { return indices_.size() / 3; }
  bool Empty() const { return indices_.empty(); }

  // Corners of the axis-aligned box around all positions ({0,0,0} for an empty mesh).
  Vec3 BoundsMin() const { return boundsMin_; }
  Vec3 BoundsMax() const { return boundsMax_; }

  std::uint64_t Id() const { return id_; }
  // Starts at 1; goes up by one on every Set() and every rewrite.
  std::uint64_t Version() const { return version_; }

  // A run of vertices or of indices rewritten in place, and the version that made it.
  struct Rewrite {
    std::uint64_t version = 0;
    bool indices = false;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  // Rewrite the vertices (as many positions, normals and uvs) or the indices from
  // `first` on in place, so a merged mesh can change one member without being made
  // again; the counts stay. A run past the end, or an index that names no position,
  // throws std::invalid_argument and leaves the mesh as it was. The version goes up by
  // one and the bounds grow to hold the new positions.
  void RewriteVertices(std::uint32_t first, std::span<const Vec3> positions,
                       std::span<const Vec3> normals, std::span<const Vec2> uvs);
  void RewriteIndices(std::uint32_t first, std::span<const std::uint32_t> indices);
  // The runs rewritten after `version`, oldest first, when every change since then was
  // such a rewrite (a GPU copy of that version may take just these runs); nullopt when
  // the mesh was Set since, or rewritten too often since to remember.
  std::optional<std::span<const Rewrite>> RewritesSince(std::uint64_t version) const;

  // A cube of side 1 centred on the origin, 4 vertices per face so each face has its
  // own normal; each face's texture coordinates span 0..1.
  static Mesh Cube();
  // A square of side 1 centred on the origin in the XY plane, facing -Z (toward a
  // camera that looks along +Z). u runs with +X, v with +Y, both 0..1. Sprites and
  // text glyphs are drawn with it.
  static Mesh Quad();
  // Faceted gems, 1 across (X and Y within -0.5..0.5), flat facets (no shared
  // normals) so they catch the light facet by facet. The table (flat top) faces -Z,
  // toward a camera looking along +Z; the pavilion points to +Z.
  // A round brilliant-like cut: octagonal table, 16 crown and 24 pavilion facets.
  static Mesh GemRound();
  // A square (princess) cut.
  static Mesh GemSquare();
  // A heart cut.
  static Mesh GemHeart();

 private:
  static std::uint64_t NextId();
  // Checks and stores new geometry (throwing as Set() does); the version stays.
  void Assign(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
              std::vector<std::uint32_t> indices);
  // The geometry was replaced: a new version, no rewrites to replay, and the engine
  // hears of it.
  void Replaced();
  // Empty under a fresh id, as a new mesh is.
  void Clear();
  void ComputeBounds();
  void NoteRewrite(bool indices, std::uint32_t first, std::size_t count);

  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  Vec3 boundsMin_{0, 0, 0};
  Vec3 boundsMax_{0, 0, 0};
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  std::vector<Rewrite> rewrites_;   // since rewritesFrom_, oldest first
  std::uint64_t rewritesFrom_ = 1;  // rewrites_ holds every change after this version
};

// A view of RGBA8 pixels to draw with: 4 bytes per pixel, no padding, rows BOTTOM
// first (row 0 is v = 0), as gp::Texture stores them. The pixels are not owned and
// must stay valid while the draw list is drawn. `id` names the picture for the
// backend's GPU cache (unique per picture, never reused for another one) and
// `version` changes whenever the pixels do. The pixels are either `rgba` or those of
// `picture` (which the backend asks for only when it uploads, and lets go of after);
// neither means "no texture".
struct TextureRef {
  std::uint64_t id = 0;
  std::uint64_t version = 0;
  int width = 0;
  int height = 0;
  const std::uint8_t* rgba = nullptr;
  bool pointFilter = false;  // crisp pixels when magnified
  const Texture* picture = nullptr;

  bool Empty() const {
    return (rgba == nullptr && picture == nullptr) || width <= 0 || height <= 0;
  }
  bool operator==(const TextureRef&) const = default;
};
using ImageData = TextureRef;

enum class Shading : std::int32_t {
  Unlit = 0,  // tint x texture, no light
  Lit = 1,    // directional light + ambient: each face of a cube its own brightness
  Gem = 2,    // faceted highlights and a little view-dependent sparkle
};

// One mesh drawn once. Opaque items are drawn first in any order (depth decides);
// transparent ones after them, blended, ordered by sortOrder and then back to front.
struct DrawItem {
  const Mesh* mesh = nullptr;  // null: nothing drawn
  Mat4 model{1.0f};            // local to world
  Color tint = Color::White();
  TextureRef texture{};  // empty: white
  Shading shading = Shading::Unlit;
  bool transparent = false;
  int sortOrder = 0;  // transparent items only: lower first
  // Names this item's content: two items of one revision are the same item drawn the
  // same way, so what was made from it may be kept. 0: unknown (always looked at).
  std::uint64_t revision = 0;
};

enum class Align : std::int32_t { Left = 0, Center = 1, Right = 2 };
constexpr EnumBounds FieldBounds(Align) {
  return {0, 2};
}

// Text drawn in the XY plane of `model`, read from the -Z side like Mesh::Quad().
// `size` is the height of one line in model units; lines are broken at '\n'. The
// block of lines is centred vertically on the origin; horizontally each line starts
// at x = 0 (Left), is centred on x = 0 (Center) or ends at x = 0 (Right).
struct TextItem {
  std::string text;  // UTF-8
  Mat4 model{1.0f};
  float size = 1.0f;
  Color color = Color::Black();
  Align align = Align::Center;
  std::uint64_t revision = 0;  // as DrawItem::revision
};

// The camera a frame is seen through. clear fills the colour buffer with clearColor
// first; clearDepth starts the view on an empty depth buffer (each camera has its own
// depth; keep it true unless the view really shares depth with the one before).
struct CameraView {
  Mat4 view{1.0f};        // world to camera (see ViewFromPose)
  Mat4 projection{1.0f};  // camera to clip (see OrthographicLH, PerspectiveLH)
  Color clearColor = Color::Black();
  bool clear = true;
  bool clearDepth = true;
};

// Orthographic projection for a camera looking along +Z: halfHeight is the
// camera's orthographic size (half the view height in world units), aspect is width
// over height, near..far the visible depth range in front of the camera.
Mat4 OrthographicLH(float halfHeight, float aspect, float near, float far);
// Perspective projection; fovYDegrees is the full vertical field of view.
Mat4 PerspectiveLH(float fovYDegrees, float aspect, float near, float far);
// View matrix of a camera at `position` looking along `forward` with `up` roughly up.
Mat4 LookAlongLH(const Vec3& position, const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// View matrix of a camera posed like a transform (it looks along rotation * +Z).
Mat4 ViewFromPose(const Vec3& position, const Quat& rotation);

}  // namespace gp
