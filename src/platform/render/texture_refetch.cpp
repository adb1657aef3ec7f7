// Pixels of a texture loaded from a file are let go once the GPU has them and read from
// the file again when anything asks for them.
#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/render/texture_file.h"

namespace gp {

namespace {

// FNV-1a over the pixel bytes, eight at a time.
std::uint64_t Digest(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
  }
  for (; i < bytes.size(); ++i)
    hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

}  // namespace

std::span<const std::uint8_t> Texture::Pixels() const {
  FetchReleasedPixels();
  readOnCpu_ = true;
  return pixels_;
}

std::span<const std::uint8_t> Texture::PixelsToUpload() const {
  FetchReleasedPixels();
  return pixels_;
}

bool Texture::ReleaseUploadedPixels() const {
  if (released_ || readOnCpu_ || file_.empty() || Empty()) return false;
  if (fileDigest_ == 0) fileDigest_ = Digest(pixels_);
  std::vector<std::uint8_t>().swap(pixels_);
  released_ = true;
  return true;
}

void Texture::BeforeWrite() {
  FetchReleasedPixels();
  file_.clear();
}

void Texture::FetchReleasedPixels() const {
  if (!released_) return;
  released_ = false;
  std::string error;
  const std::shared_ptr<Texture> decoded = ReadTextureFile(file_, &error);
  if (decoded && (decoded->Width() != width_ || decoded->Height() != height_)) {
    error = "it is " + std::to_string(decoded->Width()) + " x " +
            std::to_string(decoded->Height()) + " now, not " + std::to_string(width_) + " x " +
            std::to_string(height_);
  } else if (decoded) {
    if (decoded.use_count() == 1)
      pixels_ = std::move(decoded->pixels_);
    else
      pixels_.assign(decoded->pixels_.begin(), decoded->pixels_.end());
    if (Digest(pixels_) == fileDigest_) return;
    error = "its pixels changed";
  }
  // Not the pixels that were let go: transparent, and the file is not trusted again.
  Log::Error("Texture: " + file_.string() + " could not be read again (" + error +
             "); its pixels are transparent");
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  file_.clear();
}

}  // namespace gp
