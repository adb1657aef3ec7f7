// DecodeJpeg on libjpeg-turbo.
//
// libjpeg reports errors through our error_exit, which must not return; it long-jumps back
// to the setjmp in ReadHeader / ReadPixels. Those functions hold no C++ objects of their
// own: what they change lives in records reached through pointers, and the decompressor is
// owned by a guard in the caller, so a long jump never skips a destructor.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/render/picture.h"

namespace gp {
namespace {

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings (a corrupt but readable stream) are not printed.
void OnMessage(j_common_ptr) {}

struct Decompressor {
  jpeg_decompress_struct info{};
  JpegErrors errors;
  Decompressor() {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &OnError;
    errors.manager.output_message = &OnMessage;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

bool ReadHeader(Decompressor* d, const std::uint8_t* data, std::size_t size) {
  if (setjmp(d->errors.jump)) return false;
  jpeg_create_decompress(&d->info);
  jpeg_mem_src(&d->info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d->info, TRUE);
  d->info.out_color_space = JCS_EXT_RGBA;
  return true;
}

// Rows go into `pixels` bottom first, as textures keep them.
bool ReadPixels(Decompressor* d, std::uint8_t* pixels, std::size_t rowBytes) {
  if (setjmp(d->errors.jump)) return false;
  jpeg_start_decompress(&d->info);
  const JDIMENSION height = d->info.output_height;
  while (d->info.output_scanline < height) {
    JSAMPROW row = pixels + (height - 1 - d->info.output_scanline) * rowBytes;
    jpeg_read_scanlines(&d->info, &row, 1);
  }
  jpeg_finish_decompress(&d->info);
  return true;
}

PngDecodeResult Failure(std::string error) {
  PngDecodeResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

PngDecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes, PngLimits limits) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
    return Failure("not a JPEG file: the start marker is missing");
  Decompressor decompressor;
  if (!ReadHeader(&decompressor, bytes.data(), bytes.size()))
    return Failure(std::string("damaged JPEG: ") + decompressor.errors.message);
  const auto width = static_cast<std::uint64_t>(decompressor.info.image_width);
  const auto height = static_cast<std::uint64_t>(decompressor.info.image_height);
  if (width == 0 || height == 0) return Failure("damaged JPEG: the picture has no pixels");
  if (width > static_cast<std::uint64_t>(limits.max_width) ||
      height > static_cast<std::uint64_t>(limits.max_height) ||
      width * height > limits.max_pixels) {
    return Failure("picture is " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels; the limit is " + std::to_string(limits.max_width) + " x " +
                   std::to_string(limits.max_height));
  }
  std::vector<std::uint8_t> pixels;
  try {
    pixels.resize(width * height * 4);
  } catch (const std::bad_alloc&) {
    return Failure("not enough memory to decode a " + std::to_string(width) + " x " +
                   std::to_string(height) + " picture");
  }
  if (!ReadPixels(&decompressor, pixels.data(), width * 4))
    return Failure(std::string("damaged JPEG: ") + decompressor.errors.message);
  PngDecodeResult result;
  result.texture = std::make_shared<Texture>(static_cast<int>(width), static_cast<int>(height),
                                             std::move(pixels));
  return result;
}

PngDecodeResult DecodePicture(std::span<const std::uint8_t> bytes, PngLimits limits) {
  static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPngSignature &&
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
    return DecodePng(bytes, limits);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return DecodeJpeg(bytes, limits);
  return Failure("neither a PNG nor a JPEG picture");
}

}  // namespace gp
