// Textures as assets of saved files: a content file, or the PNG data inline.
#include <atomic>

#include "platform/render.h"
#include "platform/render/gltf_model.h"
#include "platform/render/gltf_model_cache.h"
#include "platform/render/texture.h"
#include "platform/render/texture_file.h"
#include "platform/serialization.h"

namespace gp {

// The post-increment on the atomic is one step, so textures built on different threads at once
// still get different ids, starting at 1.
std::uint64_t UniqueId::Next() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

namespace {
// Takes the pixels of a freshly decoded picture into a texture that may already be in use.
void TakePixels(Texture& into, const Texture& decoded) {
  // Copied, since the source is const and may be shared. If its pixels were let go, the first
  // Pixels() call reads them back and the second returns the same storage.
  std::vector<std::uint8_t> pixels(decoded.Pixels().begin(), decoded.Pixels().end());
  into.Reset(decoded.Width(), decoded.Height(), std::move(pixels));
}
}  // namespace

void Texture::Fields(FieldVisitor& v) {
  std::string png;
  if (!v.IsLoading()) png = Base64Encode(EncodePng(*this));
  Field(v, "png", png);
  // Loading always asks for the filter, even when no picture follows; saving leaves out the
  // default.
  if (v.IsLoading() || filter != TextureFilter::Bilinear) Field(v, "filter", filter);
  if (!v.IsLoading() || png.empty()) return;
  auto bytes = Base64Decode(png);
  if (!bytes) return v.Invalid("png", "the picture data is not Base64");
  auto decoded = DecodePng(*bytes, kInlinePictureLimits);
  if (!decoded.Ok()) return v.Invalid("png", decoded.error);
  // Multiplied in 64 bits: 65536 x 65536 is 4294967296, which would wrap to 0 in 32.
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(decoded.texture->Width()) * decoded.texture->Height();
  if (!v.TakePixels("png", pixels)) return;
  TakePixels(*this, *decoded.texture);
}

std::shared_ptr<Texture> ReadTextureFile(const std::filesystem::path& path, std::string* error) {
  std::filesystem::path file;
  std::string part;
  if (SplitModelPartPath(path, file, part)) {
    SharedGltfModel model = ContentModelFiles().Load(file);
    if (!model.Ok()) {
      if (error) *error = model.error;
      return nullptr;
    }
    const GltfImage* image = model.model->FindImage(part);
    if (!image) {
      if (error) *error = "the model has no picture \"" + part + "\"";
      return nullptr;
    }
    // The model's own texture, not a copy, so its use count tells LoadFile whether to move or copy
    // the pixels.
    return image->texture;
  }
  auto loaded = LoadPngFile(path);
  if (!loaded.Ok()) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return loaded.texture;
}

bool Texture::LoadFile(const std::filesystem::path& path, std::string* error) {
  const std::shared_ptr<Texture> decoded = ReadTextureFile(path, error);
  if (!decoded) return false;
  if (decoded.use_count() == 1) {
    Reset(decoded->Width(), decoded->Height(), std::move(decoded->pixels_));
  } else {
    TakePixels(*this, *decoded);
  }
  // The pixels are the file's: they can be let go once uploaded and read again.
  std::error_code failed;
  // Set after the pixels are replaced, because BeforeWrite clears file_. An absolute path still
  // finds the file if the working directory changes.
  file_ = std::filesystem::absolute(path, failed);
  if (failed) file_ = path;
  // Zero makes the next ReleaseUploadedPixels compute a digest of these pixels instead of keeping
  // the previous picture's.
  fileDigest_ = 0;
  return true;
}

[[maybe_unused]] static const bool gp_registered_texture = AssetRegistry::Add<Texture>("Texture");

}  // namespace gp
