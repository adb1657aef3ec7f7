#pragma once
// GPU copies of RGBA8 pictures, kept by picture id and uploaded again when the
// version changes.
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_handles.h"

namespace gp::gl {

// Uploads width x height RGBA8 pixels (rows bottom first) into `texture` with linear,
// mipmapped filtering and clamped edges; maxLevel limits the mipmap chain.
// `sameSize` re-uses the storage of a previous upload of the same size.
void UploadRgba(GLuint texture, int width, int height, const std::uint8_t* rgba, bool sameSize,
                int maxLevel = 1000, bool pointFilter = false);

class GpuTextureCache {
 public:
  // The GL texture of `picture`, made or refreshed as needed, marked used in `frame`;
  // 0 when the picture cannot be uploaded (its size is beyond the GL's limit; logged
  // once per id and version).
  GLuint Use(const TextureRef& picture, std::uint64_t frame);
  // Drops copies not used since `frame`.
  void DropUnusedSince(std::uint64_t frame);
  void Clear() { textures_.clear(); }
  std::size_t Size() const { return textures_.size(); }
  int TakeUploadCount() { return std::exchange(uploads_, 0); }
  // Pictures whose pixels were let go once uploaded.
  int TakeReleaseCount() { return std::exchange(released_, 0); }

 private:
  struct Entry {
    Texture texture;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool pointFilter = false;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<std::uint64_t, Entry> textures_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> refused_;
  int uploads_ = 0;
  int released_ = 0;
  GLint maxSize_ = 0;
};

}  // namespace gp::gl
