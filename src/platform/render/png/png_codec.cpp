// DecodePng / EncodePng on libpng.
//
// libpng reports errors by calling our error function, which must not return; it
// long-jumps back to the setjmp in RunDecode / RunEncode. Those two functions hold no
// C++ objects of their own: everything they change lives in a work record reached
// through a pointer, and the libpng structures are owned by RAII guards in the caller,
// so a long jump never skips a destructor or leaves a local in doubt.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/render.h"

namespace gp {

namespace {

constexpr std::size_t kSignatureBytes = 8;
// Memory libpng may allocate for one ancillary chunk (text, colour profile, ...),
// decompressed; pixel data is bounded by the size limits instead.
constexpr png_alloc_size_t kMaxChunkBytes = 8u * 1000u * 1000u;

struct ErrorState {
  char message[256] = {};
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
  if (state != nullptr) {
    std::snprintf(state->message, sizeof state->message, "%s",
                  message != nullptr ? message : "unknown libpng error");
  }
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Writes the refusal text for a picture of width x height into `out`; returns false
// (and leaves `out` alone) when the size is acceptable.
bool SizeRefused(std::uint64_t width, std::uint64_t height, const PngLimits& limits, char* out,
                 std::size_t out_size) {
  const auto max_width = static_cast<std::uint64_t>(limits.max_width < 0 ? 0 : limits.max_width);
  const auto max_height = static_cast<std::uint64_t>(limits.max_height < 0 ? 0 : limits.max_height);
  const auto w = static_cast<unsigned long long>(width);
  const auto h = static_cast<unsigned long long>(height);
  if (width == 0 || height == 0) {
    std::snprintf(out, out_size,
                  "picture is %llu x %llu pixels; a picture needs at least one pixel", w, h);
    return true;
  }
  if (width > max_width || height > max_height) {
    std::snprintf(out, out_size, "picture is %llu x %llu pixels; the limit is %llu x %llu", w, h,
                  static_cast<unsigned long long>(max_width),
                  static_cast<unsigned long long>(max_height));
    return true;
  }
  if (width * height > limits.max_pixels) {
    std::snprintf(out, out_size,
                  "picture is %llu x %llu pixels (%llu pixels); the limit is %llu pixels", w, h,
                  w * h, static_cast<unsigned long long>(limits.max_pixels));
    return true;
  }
  return false;
}

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// ---- decoding ----

// Walks the chunk list before libpng sees it: every chunk's declared length must fit the
// bytes that are there, so a header that claims gigabytes never makes libpng allocate
// them. Writes the refusal into `out` and returns false for a list that does not hold.
bool ChunksFit(std::span<const std::uint8_t> bytes, char* out, std::size_t out_size) {
  constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;  // the PNG format's own bound
  std::size_t offset = kSignatureBytes;
  while (offset < bytes.size()) {
    const std::size_t left = bytes.size() - offset;
    if (left < 12) {
      std::snprintf(out, out_size, "the data ends inside a chunk header (truncated file)");
      return false;
    }
    const std::uint32_t length = ReadBigEndian32(bytes.data() + offset);
    char type[5] = {};
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t c = bytes[offset + 4 + static_cast<std::size_t>(i)];
      type[i] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? static_cast<char>(c) : '?';
    }
    if (length > kMaxChunkLength || length > left - 12) {
      std::snprintf(out, out_size, "the %s chunk declares %lu bytes; only %lu are present", type,
                    static_cast<unsigned long>(length), static_cast<unsigned long>(left - 12));
      return false;
    }
    offset += 12 + length;
    if (std::memcmp(type, "IEND", 4) == 0) break;
  }
  return true;
}

struct MemoryReader {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t offset = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->offset) png_error(png, "the data ends early (truncated file)");
  std::memcpy(out, reader->data + reader->offset, count);
  reader->offset += count;
}

class ReadStructs {
 public:
  explicit ReadStructs(ErrorState* errors)
      : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, errors, OnError, OnWarning)) {
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~ReadStructs() {
    if (png_ != nullptr)
      png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr);
  }
  ReadStructs(const ReadStructs&) = delete;
  ReadStructs& operator=(const ReadStructs&) = delete;

  bool Ok() const { return png_ != nullptr && info_ != nullptr; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

struct DecodeWork {
  PngLimits limits;
  ErrorState* errors = nullptr;
  MemoryReader reader;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<png_bytep> rows;
};

// Turns each row's index bytes (at its start) into RGBA, last pixel first so that no
// index is overwritten before it is read.
void ExpandPalette(png_structp png, png_infop info, DecodeWork* work) {
  png_colorp colours = nullptr;
  int colour_count = 0;
  png_get_PLTE(png, info, &colours, &colour_count);
  png_bytep alphas = nullptr;
  int alpha_count = 0;
  if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
    png_get_tRNS(png, info, &alphas, &alpha_count, nullptr);
  }
  for (png_bytep row : work->rows) {
    for (png_uint_32 x = work->width; x-- > 0;) {
      const int index = row[x];
      if (index >= colour_count) png_error(png, "a pixel's palette index is past the palette");
      png_bytep out = row + 4 * static_cast<std::size_t>(x);
      out[0] = colours[index].red;
      out[1] = colours[index].green;
      out[2] = colours[index].blue;
      out[3] = index < alpha_count ? alphas[index] : 0xFF;
    }
  }
}

bool RunDecode(png_structp png, png_infop info, DecodeWork* work) {
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, &work->reader, ReadBytes);
  png_set_user_limits(
      png, static_cast<png_uint_32>(work->limits.max_width < 1 ? 1 : work->limits.max_width),
      static_cast<png_uint_32>(work->limits.max_height < 1 ? 1 : work->limits.max_height));
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  // Text is never used; skipping it keeps compressed text from being inflated at all.
  static const png_byte kTextChunks[] = "tEXt\0zTXt\0iTXt";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kTextChunks, 3);
  png_read_info(png, info);

  int bit_depth = 0;
  int colour_type = 0;
  png_get_IHDR(png, info, &work->width, &work->height, &bit_depth, &colour_type, nullptr, nullptr,
               nullptr);
  if (SizeRefused(work->width, work->height, work->limits, work->errors->message,
                  sizeof work->errors->message)) {
    png_longjmp(png, 1);
  }

  const bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // Palette pictures come out as one index byte per pixel and are looked up here, where
  // an index past the palette is caught (libpng would quietly show it black).
  const bool palette = colour_type == PNG_COLOR_TYPE_PALETTE;
  if (palette) {
    png_set_packing(png);
  } else {
    if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (has_trns) png_set_tRNS_to_alpha(png);
    if (bit_depth == 16) png_set_scale_16(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
      png_set_gray_to_rgb(png);
    }
    if ((colour_type & PNG_COLOR_MASK_ALPHA) == 0 && !has_trns) {
      png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const std::size_t stride = static_cast<std::size_t>(work->width) * 4;
  const std::size_t channels = palette ? 1 : 4;
  if (png_get_rowbytes(png, info) != stride / 4 * channels || png_get_bit_depth(png, info) != 8 ||
      png_get_channels(png, info) != channels) {
    png_error(png, "unexpected pixel layout after conversion to RGBA8");
  }

  work->pixels.resize(stride * work->height);
  work->rows.resize(work->height);
  // PNG rows run top first; texture rows run bottom first.
  for (png_uint_32 i = 0; i < work->height; ++i) {
    work->rows[i] = work->pixels.data() + stride * (work->height - 1 - i);
  }
  png_read_image(png, work->rows.data());
  if (palette) ExpandPalette(png, info, work);
  png_read_end(png, nullptr);
  return true;
}

PngDecodeResult Failure(std::string text) {
  return PngDecodeResult{nullptr, std::move(text)};
}

// ---- encoding ----

void WriteBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    out->insert(out->end(), data, data + count);
  } catch (...) {
    failed = true;
  }
  if (failed) png_error(png, "out of memory while encoding");
}

void FlushNothing(png_structp) {}

class WriteStructs {
 public:
  explicit WriteStructs(ErrorState* errors)
      : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, errors, OnError, OnWarning)) {
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~WriteStructs() {
    if (png_ != nullptr) png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr);
  }
  WriteStructs(const WriteStructs&) = delete;
  WriteStructs& operator=(const WriteStructs&) = delete;

  bool Ok() const { return png_ != nullptr && info_ != nullptr; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

int FilterFlags(PngRowFilters filters) {
  switch (filters) {
    case PngRowFilters::None:
      return PNG_FILTER_NONE;
    case PngRowFilters::Sub:
      return PNG_FILTER_SUB;
    case PngRowFilters::Up:
      return PNG_FILTER_UP;
    case PngRowFilters::Paeth:
      return PNG_FILTER_PAETH;
    case PngRowFilters::All:
      break;
  }
  return PNG_ALL_FILTERS;
}

struct EncodeWork {
  int width = 0;
  int height = 0;
  // Row y of the picture (row 0 at the bottom), asked for from the top row down; null
  // ends the encoding as failed.
  const PngRowReader* rowAt = nullptr;
  PngEncodeOptions options;
  bool opaque = false;
  std::vector<std::uint8_t> out;
};

bool RunEncode(png_structp png, png_infop info, EncodeWork* work) {
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_write_fn(png, &work->out, WriteBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(work->width),
               static_cast<png_uint_32>(work->height), 8,
               work->opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, std::clamp(work->options.compressionLevel, 0, 9));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, FilterFlags(work->options.filters));
  png_write_info(png, info);
  // For RGB output libpng drops the fourth byte of every pixel we hand it.
  if (work->opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);

  for (int y = work->height - 1; y >= 0; --y) {
    const std::uint8_t* row = (*work->rowAt)(y);
    if (row == nullptr) return false;
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

bool AllOpaque(const Texture& texture) {
  const auto pixels = texture.Pixels();
  for (std::size_t i = 3; i < pixels.size(); i += 4) {
    if (pixels[i] != 255) return false;
  }
  return true;
}

// Encodes width x height rows (each width * 4 bytes of RGBA) that rowAt gives.
std::vector<std::uint8_t> EncodeRows(int width, int height, const PngRowReader& rowAt, bool opaque,
                                     const PngEncodeOptions& options) {
  ErrorState errors;
  WriteStructs structs(&errors);
  if (!structs.Ok()) return {};

  EncodeWork work;
  work.width = width;
  work.height = height;
  work.rowAt = &rowAt;
  work.options = options;
  work.opaque = opaque;
  bool encoded = false;
  try {
    encoded = RunEncode(structs.Png(), structs.Info(), &work);
  } catch (const std::bad_alloc&) {
    encoded = false;
  }
  if (!encoded) return {};
  return std::move(work.out);
}

}  // namespace

PngDecodeResult DecodePng(std::span<const std::uint8_t> bytes, PngLimits limits) {
  if (bytes.empty()) return Failure("no PNG data: the input is empty");
  if (bytes.size() < kSignatureBytes || png_sig_cmp(bytes.data(), 0, kSignatureBytes) != 0) {
    return Failure("not a PNG file: the PNG signature is missing");
  }
  // Refuse from the header alone, before libpng or we allocate anything for pixels.
  // libpng requires IHDR as the first chunk, so this is the header it will read.
  ErrorState errors;
  if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0 &&
      SizeRefused(ReadBigEndian32(bytes.data() + 16), ReadBigEndian32(bytes.data() + 20), limits,
                  errors.message, sizeof errors.message)) {
    return Failure(errors.message);
  }

  if (!ChunksFit(bytes, errors.message, sizeof errors.message)) {
    return Failure(std::string("damaged PNG data: ") + errors.message);
  }

  ReadStructs structs(&errors);
  if (!structs.Ok()) return Failure("PNG decoder could not start (out of memory)");

  DecodeWork work;
  work.limits = limits;
  work.errors = &errors;
  work.reader = MemoryReader{bytes.data(), bytes.size(), 0};
  bool decoded = false;
  try {
    decoded = RunDecode(structs.Png(), structs.Info(), &work);
  } catch (const std::bad_alloc&) {
    return Failure("not enough memory to decode a " + std::to_string(work.width) + " x " +
                   std::to_string(work.height) + " picture");
  }
  if (!decoded) {
    const std::string text = errors.message;
    if (text.rfind("picture is ", 0) == 0) return Failure(text);  // a size refusal
    return Failure("damaged PNG data: " + (text.empty() ? std::string("unknown error") : text));
  }

  auto texture = std::make_shared<Texture>(static_cast<int>(work.width),
                                           static_cast<int>(work.height), std::move(work.pixels));
  return PngDecodeResult{std::move(texture), {}};
}

std::vector<std::uint8_t> EncodePng(const Texture& texture, const PngEncodeOptions& options) {
  if (texture.Empty()) return {};
  const std::uint8_t* pixels = texture.Pixels().data();
  const std::size_t stride = static_cast<std::size_t>(texture.Width()) * 4;
  const PngRowReader rowAt = [&](int y) { return pixels + stride * static_cast<std::size_t>(y); };
  return EncodeRows(texture.Width(), texture.Height(), rowAt,
                    options.dropAlpha || AllOpaque(texture), options);
}

std::vector<std::uint8_t> EncodeOpaquePng(int width, int height, const PngRowReader& rowAt,
                                          const PngEncodeOptions& options) {
  if (width <= 0 || height <= 0) return {};
  return EncodeRows(width, height, rowAt, true, options);
}

}  // namespace gp
