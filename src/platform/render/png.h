#pragma once
// PNG decoding and encoding of textures, and whole-file helpers.
//
// Decoding takes any bytes: corrupt, truncated or hostile input gives an error text,
// never a crash. Pictures larger than the limits are refused from their header,
// before any pixel memory is allocated. Every PNG colour type and bit depth is
// accepted (palette, grey, grey + alpha, RGB, RGBA; 1 to 16 bits; interlaced) and
// comes out as RGBA8: 16-bit samples are scaled to 8 bits, palette transparency
// becomes alpha, pictures without alpha get alpha 255. Sample values are taken as
// stored; no gamma or colour-profile correction is applied.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace gp {

struct PngLimits {
  int max_width = 4096;
  int max_height = 4096;
  std::uint64_t max_pixels = 16u * 1024u * 1024u;
};

// Pictures held inline in object and board files are small: boards are made from
// pictures of at most 256 x 256 pixels.
inline constexpr PngLimits kInlinePictureLimits{1024, 1024, 1024u * 1024u};

struct PngDecodeResult {
  std::shared_ptr<Texture> texture;  // set on success
  std::string error;                 // set on failure, e.g.
                                     // "picture is 10000 x 10000 pixels; the limit is 4096 x 4096"
  bool Ok() const { return texture != nullptr; }
};

// Decodes a PNG file held in memory. Rows come out bottom first (see texture.h).
PngDecodeResult DecodePng(std::span<const std::uint8_t> bytes, PngLimits limits = {});

// Which of PNG's row filters the encoder may choose among for each row; libpng picks
// the one that looks most compressible. A single filter is much faster to encode.
enum class PngRowFilters : std::int32_t {
  All = 0,  // none, sub, up, average and Paeth (libpng's default)
  None = 1,
  Sub = 2,
  Up = 3,
  Paeth = 4,
};

// How an encoding trades size for speed. The defaults are libpng's: the smallest file.
struct PngEncodeOptions {
  int compressionLevel = 6;  // zlib's 0 (stored) to 9 (smallest); clamped
  PngRowFilters filters = PngRowFilters::All;
  // Writes RGB whatever the alpha bytes hold (a screen photograph: alpha means nothing).
  bool dropAlpha = false;
};

// Encodes as an 8-bit PNG (RGB when every pixel is opaque or alpha is dropped, RGBA
// otherwise), top row first as PNG stores it. Returns no bytes for an empty texture (a
// PNG needs at least one pixel) or if encoding fails.
std::vector<std::uint8_t> EncodePng(const Texture& texture, const PngEncodeOptions& options = {});

// Row y (row 0 at the bottom) of a picture being encoded: width * 4 bytes of RGBA that
// stay valid until the next call. Rows are asked for from the top row down; null stops
// the encoding, which then fails.
using PngRowReader = std::function<const std::uint8_t*(int y)>;
// The bytes EncodePng gives for a width x height picture whose every pixel is opaque
// (alpha is not looked at: RGB), its rows read one at a time, so that the whole
// picture never needs to be in memory. No bytes for an empty size or on failure.
std::vector<std::uint8_t> EncodeOpaquePng(int width, int height, const PngRowReader& rowAt,
                                          const PngEncodeOptions& options = {});

// Reads and decodes a file; the texture's name is the file name. Files above
// kMaxPngFileBytes are refused unread.
inline constexpr std::uintmax_t kMaxPngFileBytes = 256u * 1024u * 1024u;
PngDecodeResult LoadPngFile(const std::filesystem::path& path, PngLimits limits = {});
// The bounded file read behind LoadPngFile and LoadPictureFile: a regular file of at most
// kMaxPngFileBytes, decoded by `decode`; errors name the file, the texture is named after it.
using PictureDecoder = PngDecodeResult (*)(std::span<const std::uint8_t>, PngLimits);
PngDecodeResult LoadPictureFileWith(const std::filesystem::path& path, PngLimits limits,
                                    PictureDecoder decode);

struct PngSaveResult {
  std::string error;  // empty on success
  bool Ok() const { return error.empty(); }
};

// Encodes and writes atomically: the bytes go to a temporary file beside `path`,
// which is flushed to disk and then renamed over `path`. On any failure the previous
// file at `path`, if any, is left as it was and the temporary file is removed. A symbolic
// link at `path` is followed (the file it names is replaced); a device, FIFO or folder there
// is refused (see AtomicWriteTarget in files.h).
PngSaveResult SavePngFile(const std::filesystem::path& path, const Texture& texture,
                          const PngEncodeOptions& options = {});
// SavePngFile of the picture EncodeOpaquePng encodes from `rowAt`.
PngSaveResult SaveOpaquePngFile(const std::filesystem::path& path, int width, int height,
                                const PngRowReader& rowAt, const PngEncodeOptions& options = {});

}  // namespace gp
