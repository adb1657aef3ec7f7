#pragma once
// What the scene draws with: materials, sprites and meshes (assets), and the
// components that put them on objects (mesh renderers, sprite renderers, 3D text
// labels, particle bursts, simple animations). Drawing them is the renderer service's
// job (render_service.h).
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_burst.h"
#include "platform/render/simple_animation.h"
#include "platform/render/texture.h"

namespace gp {

// How a material is lit.
enum class ShadingModel : std::int32_t { Unlit = 0, Lit = 1, Gem = 2 };
constexpr EnumBounds FieldBounds(ShadingModel) {
  return {0, 2};
}

class Material : public Asset {
 public:
  std::string_view AssetType() const override { return "Material"; }
  void Fields(FieldVisitor& v) override;
  // A material of a model file: "models/phone.glb#MobileCover" (lit, its colour and
  // picture).
  bool LoadFile(const std::filesystem::path& path, std::string* error) override;

  Watched<ShadingModel> shading = ShadingModel::Lit;
  Watched<Color> color = Color::White();
  Watched<std::shared_ptr<Texture>> mainTexture;
};

// A picture (or part of one) to draw on a flat square.
class Sprite : public Asset {
 public:
  std::string_view AssetType() const override { return "Sprite"; }
  void Fields(FieldVisitor& v) override;
  bool LoadFile(const std::filesystem::path& path, std::string* error) override;

  Watched<std::shared_ptr<Texture>> texture;
  Watched<Vec4> rect{Vec4(0, 0, 0, 0)};  // x, y, width, height in pixels; 0 x 0: the whole texture
  Watched<Vec2> pivot{Vec2(0.5f, 0.5f)};
  Watched<float> pixelsPerUnit = 100.0f;
  // Width and height in world units at scale 1.
  Vec2 WorldSize() const;
};

// One of the built-in meshes ("Cube", "Quad", "GemRound", "GemSquare", "GemHeart"), or a
// mesh of a model file ("models/phone.glb#PhoneBody", read by LoadFile). Loading one
// (LoadFile, or its fields) is a change the engine hears of, as a watched field's write.
class MeshAsset : public Asset {
 public:
  MeshAsset() = default;
  explicit MeshAsset(std::string builtinName);
  std::string_view AssetType() const override { return "Mesh"; }
  void Fields(FieldVisitor& v) override;
  bool LoadFile(const std::filesystem::path& path, std::string* error) override;

  const std::string& builtin() const { return builtin_; }
  // An asset made but never built nor loaded (a failed load) has an empty mesh.
  const Mesh& mesh() const;

 private:
  void Build();
  std::string builtin_ = "Cube";
  std::shared_ptr<const Mesh> mesh_;
};

// A built-in mesh asset shared by all its users.
std::shared_ptr<MeshAsset> BuiltinMesh(const std::string& name);

class Renderer : public Component {
 public:
  Watched<std::shared_ptr<Material>> sharedMaterial;
  Watched<int> sortingOrder = 0;

  // This renderer's own material: made from the shared one on first use, so that
  // changing it (a tint) changes this object only.
  Material& material();
  // Uses material from now on, shared; the next material() call copies it again.
  void SetMaterial(std::shared_ptr<Material> material);
  bool HasOwnMaterial() const { return *ownsMaterial_; }
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;

 protected:
  Renderer() = default;
  Renderer(const Renderer&) = default;

 private:
  Transient<bool> ownsMaterial_;
};

class MeshRenderer : public Renderer {
  GP_COMPONENT(MeshRenderer)
 public:
  Watched<std::shared_ptr<MeshAsset>> mesh;
  void Fields(FieldVisitor& v) override;
};

// A mesh renderer that stands in for a skinned one: content marks the meshes that a
// skeleton would bend (a dress, a body) with it. Drawn as its mesh's rest pose.
class SkinnedMeshRenderer : public MeshRenderer {
  GP_COMPONENT(SkinnedMeshRenderer)
};

class SpriteRenderer : public Renderer {
  GP_COMPONENT(SpriteRenderer)
 public:
  Watched<std::shared_ptr<Sprite>> sprite;
  Watched<Color> color = Color::White();
  void Fields(FieldVisitor& v) override;
};

// A directional light: it shines along its object's forward (+Z) axis. The first active
// light of the scene lights the Lit and Gem shadings; without one the renderer's default
// light does.
class Light : public Component {
  GP_COMPONENT(Light)
 public:
  Color color = Color::White();
  float ambient = 0.4f;  // share of the tint seen on faces turned away from the light
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;
};

// A 3D text label: text in the object's XY plane, readable from a camera looking
// along the object's +Z.
class TextLabel : public Component {
  GP_COMPONENT(TextLabel)
 public:
  Watched<std::string> text;
  Watched<float> fontSize = 1.0f;  // world height of a line at scale 1
  Watched<Color> color = Color::Black();
  Watched<Align> alignment = Align::Center;
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;
};

}  // namespace gp

// The rest of this kind that game code uses, declared in its own headers.
#include "platform/render/camera.h"
#include "platform/render/picture_file.h"
#include "platform/render/png.h"
#include "platform/render/render_service.h"
