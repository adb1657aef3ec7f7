#pragma once
// Shared resources that components refer to: textures, materials, sprites, clips,
// meshes. Assets are not scene objects: scene loads never destroy them.
#include <string>
#include <string_view>

namespace gp {

class Asset {
 public:
  virtual ~Asset() = default;
  virtual std::string_view AssetType() const = 0;

  std::string name;
  // The content file the asset came from, if any; saving refers to it instead of
  // embedding the data.
  std::string sourcePath;
};

}  // namespace gp
