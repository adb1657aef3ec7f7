// DecodeJpeg on libjpeg-turbo, and DecodePicture, which picks PNG or JPEG.
//
// libjpeg reports errors through our error_exit, which must not return; it long-jumps
// back to the setjmp in RunDecode. RunDecode holds no C++ objects of its own: what it
// fills lives in a work record reached through a pointer, and the decompressor is owned
// by a guard in the caller, so a long jump never skips a destructor. Warnings (data
// the decoder would have to invent) are made fatal the same way.
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/render/picture.h"

namespace gp {

namespace {

// A progressive JPEG may hold any number of scans, each of which makes the decoder
// walk the whole picture again; real files have about ten.
constexpr int kMaxScans = 256;
// Memory libjpeg may allocate for its own tables and buffers. The pixels are bounded
// by the size limits; this bounds what the header can ask for besides them.
constexpr long kMaxLibraryBytes = 512L * 1024L * 1024L;

struct ErrorState {
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer is ours as well
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX + 64] = {};
};

ErrorState& StateOf(j_common_ptr info) {
  return *reinterpret_cast<ErrorState*>(info->err);
}

[[noreturn]] void OnError(j_common_ptr info) {
  ErrorState& state = StateOf(info);
  char text[JMSG_LENGTH_MAX] = {};
  (*info->err->format_message)(info, text);
  std::snprintf(state.message, sizeof state.message, "%s", text);
  std::longjmp(state.jump, 1);
}

// Level -1 is a warning: corrupt data that the decoder would paper over.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnError(info);
}

void OnProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  const auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
  if (decoder->input_scan_number <= kMaxScans) return;
  ErrorState& state = StateOf(info);
  std::snprintf(state.message, sizeof state.message,
                "the JPEG has more than %d scans; it is damaged or hostile", kMaxScans);
  std::longjmp(state.jump, 1);
}

// Owns the decompressor for the whole decode, jumps included.
class Decompressor {
 public:
  Decompressor() {
    info_.err = jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = OnError;
    errors_.manager.emit_message = OnMessage;
    progress_.progress_monitor = OnProgress;
  }
  ~Decompressor() {
    if (created_) jpeg_destroy_decompress(&info_);
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct& info() { return info_; }
  ErrorState& errors() { return errors_; }
  jpeg_progress_mgr& progress() { return progress_; }
  void MarkCreated() { created_ = true; }

 private:
  jpeg_decompress_struct info_{};
  ErrorState errors_{};
  jpeg_progress_mgr progress_{};
  bool created_ = false;
};

struct DecodeWork {
  std::span<const std::uint8_t> bytes;
  PngLimits limits;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows bottom first
  char refusal[160] = {};          // set when the header asks for too much
};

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
    std::snprintf(out, out_size, "picture is %llu x %llu pixels; the limit is %llu pixels", w, h,
                  static_cast<unsigned long long>(limits.max_pixels));
    return true;
  }
  return false;
}

// CMYK as Adobe writes it (inverted, which is what nearly every CMYK JPEG is) or plain,
// to RGB by the usual naive formula; there is no colour profile to do better.
void CmykRowToRgba(const JSAMPLE* cmyk, std::uint8_t* rgba, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
      rgba[c] = static_cast<std::uint8_t>((ink * k + 127u) / 255u);
    }
    rgba[3] = 255;
  }
}

// True on success; on false the reason is in errors.message or work.refusal.
bool RunDecode(Decompressor& decoder, DecodeWork& work) {
  jpeg_decompress_struct& info = decoder.info();
  if (setjmp(decoder.errors().jump) != 0) return false;
  jpeg_create_decompress(&info);
  decoder.MarkCreated();
  info.progress = &decoder.progress();
  info.mem->max_memory_to_use = kMaxLibraryBytes;
  jpeg_mem_src(&info, work.bytes.data(), static_cast<unsigned long>(work.bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (SizeRefused(info.image_width, info.image_height, work.limits, work.refusal,
                  sizeof work.refusal))
    return false;

  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  work.width = static_cast<int>(info.output_width);
  work.height = static_cast<int>(info.output_height);
  work.rgba.assign(static_cast<std::size_t>(info.output_width) * info.output_height * 4, 0);
  JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                        JPOOL_IMAGE, info.output_width * 4, 1)
                            : nullptr;
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
  while (info.output_scanline < info.output_height) {
    // The file's top row goes to the texture's last row.
    std::uint8_t* target =
        work.rgba.data() + (info.output_height - 1 - info.output_scanline) * stride;
    JSAMPROW row = cmyk ? cmykRow[0] : target;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
    if (cmyk) CmykRowToRgba(cmykRow[0], target, info.output_width, info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

PngDecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes, PngLimits limits) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
    return {nullptr, "not a JPEG file (no start-of-image marker)"};
  if (bytes.size() > 0xFFFFFFFFu) return {nullptr, "the JPEG is too large"};
  Decompressor decoder;
  DecodeWork work;
  work.bytes = bytes;
  work.limits = limits;
  try {
    if (!RunDecode(decoder, work)) {
      if (work.refusal[0] != '\0') return {nullptr, work.refusal};
      const char* why = decoder.errors().message;
      return {nullptr, std::string("damaged JPEG: ") + (why[0] != '\0' ? why : "unknown error")};
    }
  } catch (const std::bad_alloc&) {
    return {nullptr, "not enough memory to decode the JPEG"};
  }
  auto texture = std::make_shared<Texture>(work.width, work.height, std::move(work.rgba));
  return {std::move(texture), ""};
}

PngDecodeResult DecodePicture(std::span<const std::uint8_t> bytes, PngLimits limits) {
  static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPngSignature &&
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
    return DecodePng(bytes, limits);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return DecodeJpeg(bytes, limits);
  return {nullptr, "neither a PNG nor a JPEG picture"};
}

}  // namespace gp
