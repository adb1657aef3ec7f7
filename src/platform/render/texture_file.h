#pragma once
// The decoded picture of a texture's file: a PNG file, or "model.glb#picture" for a
// picture inside a glTF model.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace gp {

// The picture, or null with the reason in `error`. It may be shared (a model's picture
// kept by whoever keeps the model): its pixels may be taken only when it is not.
std::shared_ptr<Texture> ReadTextureFile(const std::filesystem::path& path, std::string* error);

}  // namespace gp
