/*
 * Keeps one GL texture per picture id and uploads the pixels again when the version, size or
 * filter differs from what the entry recorded. Use() answers from the entry if it still matches,
 * refuses pictures over the size limit, and otherwise has UploadRgba() fill the texture and its
 * mip levels. A GL context must be current.
 */
#include "platform/render/gl/gpu_texture_cache.h"

#include <string>

#include "platform/core/log.h"
#include "platform/render/gl/mip_levels.h"
#include "platform/render/texture.h"

namespace gp::gl {

void UploadRgba(GLuint texture, int width, int height, const std::uint8_t* rgba, bool sameSize,
                int maxLevel, bool pointFilter) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // glTexSubImage2D writes into storage that must already exist at this size; glTexImage2D
  // allocates it.
  if (sameSize) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, pointFilter ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
  // The smaller levels must be made again on each upload, on the CPU or by the GL, or they would
  // still show the old picture.
  if (MakesMipLevelsOnCpu(width, height)) {
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    UploadMipLevels(width, height, std::span(rgba, bytes), sameSize, maxLevel);
  } else {
    glGenerateMipmap(GL_TEXTURE_2D);
  }
}

namespace {
// The pixels to upload: a texture's are read again from its file if it let go of them.
const std::uint8_t* PixelsOf(const TextureRef& picture) {
  return picture.picture ? picture.picture->PixelsToUpload().data() : picture.rgba;
}
}  // namespace

GLuint GpuTextureCache::Use(const TextureRef& picture, std::uint64_t frame) {
  // Asked on first use, when a context is current; 0 means not asked yet.
  if (maxSize_ == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  auto found = textures_.find(picture.id);
  if (found != textures_.end() && found->second.version == picture.version &&
      found->second.width == picture.width && found->second.height == picture.height &&
      found->second.pointFilter == picture.pointFilter) {
    found->second.lastUsed = frame;
    return found->second.texture.Get();
  }
  if (picture.width > maxSize_ || picture.height > maxSize_) {
    // The insertion succeeds once per id and version, so a refused picture drawn each frame logs
    // one line, and a new version logs again.
    if (refused_.emplace(picture.id, picture.version).second) {
      Log::Error("GlRenderer: texture " + std::to_string(picture.id) + " is " +
                 std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                 ", larger than the GL's limit of " + std::to_string(maxSize_) +
                 "; drawn untextured");
    }
    return 0;
  }
  // A new entry has size 0 x 0, so a picture with a real size does not count as sameSize and gets
  // its storage allocated.
  Entry& entry = textures_[picture.id];
  if (!entry.texture) entry.texture = MakeTexture();
  const bool sameSize = entry.width == picture.width && entry.height == picture.height;
  UploadRgba(entry.texture.Get(), picture.width, picture.height, PixelsOf(picture), sameSize, 1000,
             picture.pointFilter);
  // Must follow the upload, which reads these pixels.
  if (picture.picture && picture.picture->ReleaseUploadedPixels()) ++released_;
  entry.version = picture.version;
  entry.pointFilter = picture.pointFilter;
  entry.width = picture.width;
  entry.height = picture.height;
  entry.lastUsed = frame;
  ++uploads_;
  return entry.texture.Get();
}

void GpuTextureCache::DropUnusedSince(std::uint64_t frame) {
  std::erase_if(textures_, [frame](const auto& entry) { return entry.second.lastUsed < frame; });
}

}  // namespace gp::gl
