#pragma once
// Shared resources that components refer to: textures, materials, sprites, clips,
// meshes. Assets are not scene objects: scene loads never destroy them.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace gp {

class FieldVisitor;

class Asset {
 public:
  virtual ~Asset() = default;
  virtual std::string_view AssetType() const = 0;
  // The asset's data as fields, for saving it inside a template or scene file.
  virtual void Fields(FieldVisitor&) {}
  // Reads the asset from a content file; false with a reason in error.
  virtual bool LoadFile(const std::filesystem::path&, std::string* error) {
    if (error) *error = "this kind of asset cannot be read from a file";
    return false;
  }

  std::string name;
  // The content file the asset came from, if any; saving refers to it instead of
  // embedding the data.
  std::string sourcePath;
};

// The engine's registry of asset types by name, for loading saved files.
class AssetRegistry {
 public:
  using Factory = std::shared_ptr<Asset> (*)();
  template <class T>
  static bool Add(std::string_view typeName) {
    return AddFactory(typeName, [] { return std::shared_ptr<Asset>(std::make_shared<T>()); });
  }
  static bool AddFactory(std::string_view typeName, Factory factory);
  static std::shared_ptr<Asset> Create(std::string_view typeName);
};

}  // namespace gp
