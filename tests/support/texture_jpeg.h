#pragma once
// JPEG files of whole pictures for tests, written with libjpeg-turbo's own compressor
// (the game only decodes JPEG); jpeg_writer.h makes one-colour files.
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/render/texture.h"

namespace gp::testing {

struct JpegOptions {
  int quality = 95;
  bool grey = false;         // one grey component instead of YCbCr
  bool progressive = false;  // several scans instead of one
};

// The texture (alpha dropped) as a baseline or progressive JPEG, top row first.
inline std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, JpegOptions options = {}) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // the defaults exit on error, which a test may do
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(texture.Width());
  info.image_height = static_cast<JDIMENSION>(texture.Height());
  info.input_components = options.grey ? 1 : 3;
  info.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(texture.Width()) *
                           static_cast<std::size_t>(info.input_components));
  while (info.next_scanline < info.image_height) {
    const int y = texture.Height() - 1 - static_cast<int>(info.next_scanline);
    for (int x = 0; x < texture.Width(); ++x) {
      const Rgba8 p = texture.GetPixel32(x, y);
      if (options.grey) {
        row[static_cast<std::size_t>(x)] = p.g;
      } else {
        JSAMPLE* out = row.data() + static_cast<std::size_t>(x) * 3;
        out[0] = p.r;
        out[1] = p.g;
        out[2] = p.b;
      }
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

}  // namespace gp::testing
