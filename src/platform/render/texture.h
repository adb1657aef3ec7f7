#pragma once
// A picture held on the CPU: width x height pixels of 8-bit red, green, blue and
// alpha.
//
// Orientation: row 0 is the BOTTOM row of the picture and x grows to the right, the
// same way texture coordinates run (u = 0 at the left edge, v = 0 at the bottom
// edge). A PNG file stores its top row first; the PNG codec flips rows on the way in
// and out, so GetPixel(0, 0) is the bottom-left pixel of the image as you see it.
//
// Colours read from a texture are byte / 255.0f for each component, so the same
// byte always gives bit-for-bit the same float and colours compare exactly.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace gp {

// One pixel as stored: four bytes, 0 to 255.
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// byte / 255.0f per component.
Color ToColor(Rgba8 pixel);
// Each component clamped to 0..1 (NaN counts as 0), times 255, rounded to nearest.
// ToRgba8(ToColor(p)) == p for every pixel p.
Rgba8 ToRgba8(const Color& colour);

// A number unique for the life of the process; a copy of its owner draws a new one.
class UniqueId {
 public:
  UniqueId() : value_(Next()) {}
  UniqueId(const UniqueId&) : value_(Next()) {}
  UniqueId& operator=(const UniqueId&) { return *this; }
  std::uint64_t value() const { return value_; }

 private:
  static std::uint64_t Next();
  std::uint64_t value_;
};

// How a texture is sampled between its pixels when drawn larger than it is.
enum class TextureFilter : std::int32_t {
  Bilinear = 0,  // smooth
  Point = 1,     // each pixel a crisp square (pixel-art pictures)
};
constexpr EnumBounds FieldBounds(TextureFilter) {
  return {0, 1};
}

class Texture : public Asset {
 public:
  std::string_view AssetType() const override { return "Texture"; }
  void Fields(FieldVisitor& v) override;
  bool LoadFile(const std::filesystem::path& path, std::string* error) override;
  // An empty 0 x 0 texture.
  Texture() = default;
  // width x height pixels of `fill`. Throws std::invalid_argument for a negative size.
  Texture(int width, int height, Rgba8 fill = Rgba8{0, 0, 0, 0});
  // Takes `rgba` as the pixels: 4 bytes per pixel, rows bottom first, no padding.
  // Throws std::invalid_argument for a negative size or when rgba.size() is not
  // width * height * 4.
  Texture(int width, int height, std::vector<std::uint8_t> rgba);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // The pixel at column x, row y (row 0 at the bottom). Coordinates outside the
  // picture are clamped to the nearest edge pixel. An empty texture reads as
  // Color::Clear() / Rgba8{0, 0, 0, 0}.
  Color GetPixel(int x, int y) const;
  Rgba8 GetPixel32(int x, int y) const;

  // The pixel under texture coordinate (u, v): column floor(u * width), row
  // floor(v * height), each product taken in 32-bit float as the physics hit reports
  // it, then clamped into the picture. u or v exactly 1 (one past the last column or
  // row), values above 1, negative values and infinities clamp to the edge; NaN
  // reads as 0.
  Color GetPixelAtUV(float u, float v) const;

  // Writes one pixel. Coordinates outside the picture are ignored (nothing changes,
  // the version stays). The colour is stored as ToRgba8(colour).
  void SetPixel(int x, int y, const Color& colour);
  void SetPixel32(int x, int y, Rgba8 pixel);
  // Every pixel set to `pixel`.
  void Fill(Rgba8 pixel);
  // Replaces size and pixels (same layout and checks as the constructor).
  void Reset(int width, int height, std::vector<std::uint8_t> rgba);

  // The pixels: 4 bytes per pixel, rows bottom first, no padding. A texture that let go
  // of its pixels (ReleaseUploadedPixels) reads them again from its file first, and
  // keeps them from then on: something reads it on the CPU.
  std::span<const std::uint8_t> Pixels() const;

  // Pictures loaded from a content file whose pixels only the GPU needs: the same pixels
  // as Pixels(), read again from the file when they were let go, without keeping them
  // for good (a GPU cache that uploads them calls ReleaseUploadedPixels after).
  std::span<const std::uint8_t> PixelsToUpload() const;
  // Lets go of the pixels of a texture loaded from a file, when nothing has written them
  // since and nothing has read them through Pixels() or GetPixel: they can be read
  // again from the file. Does nothing otherwise (and says so: false). Size, version and
  // id stay.
  bool ReleaseUploadedPixels() const;
  // Whether the pixels are in memory now (false after a release, until read again).
  bool HoldsPixels() const { return !released_; }

  // Starts at 1 and goes up by one on every write that reaches the pixels
  // (SetPixel, SetPixel32, Fill, Reset), so a holder of a copy on the GPU can tell
  // when to upload again. Each such write is also told to the running engine
  // (NoteWatchedWrite), as a watched field's write is.
  std::uint64_t Version() const { return version_; }

  Watched<TextureFilter> filter = TextureFilter::Bilinear;

  // Names this picture for GPU caches: never shared with another texture, also not with
  // one that lives later at the same address.
  std::uint64_t Id() const { return id_.value(); }

 private:
  std::size_t Offset(int x, int y) const;
  // Size and pixels replaced, checked as the constructor does; the version stays.
  void Assign(int width, int height, std::vector<std::uint8_t> rgba);
  // A write reached the pixels: a new version, and the engine hears of it.
  void PixelsChanged();
  // Pixels let go are read again from the file (texture_refetch.cpp).
  void FetchReleasedPixels() const;
  // The pixels are about to be written: they are held, and no longer the file's.
  void BeforeWrite();

  int width_ = 0;
  int height_ = 0;
  // Empty while released_ (a picture its file holds, uploaded and not read on the CPU).
  mutable std::vector<std::uint8_t> pixels_;
  // The file the pixels were loaded from, while they are still what it held; with a
  // digest of them to check a second read against.
  mutable std::filesystem::path file_;
  mutable std::uint64_t fileDigest_ = 0;
  mutable bool released_ = false;
  mutable bool readOnCpu_ = false;
  std::uint64_t version_ = 1;
  UniqueId id_;
};

}  // namespace gp
