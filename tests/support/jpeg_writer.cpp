/*
 * Compresses a picture of one colour to JPEG in memory and returns a copy of the bytes.
 */
#include "support/jpeg_writer.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cstdlib>

namespace gp::testing {

std::vector<std::uint8_t> JpegOf(int width, int height, std::uint8_t r, std::uint8_t g,
                                 std::uint8_t b, bool grey, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // Defaults depend on the input colour space set above, and they would overwrite the quality and
  // progressive choices if called after them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * (grey ? 1 : 3));
  for (int x = 0; x < width; ++x) {
    if (grey) {
      // Grey pictures take their single sample from r and ignore g and b.
      row[x] = r;
    } else {
      row[x * 3] = r;
      row[x * 3 + 1] = g;
      row[x * 3 + 2] = b;
    }
  }
  while (info.next_scanline < info.image_height) {
    // Every scanline is the same, so one row serves the whole height.
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  // The library may replace the buffer as it grows; out and size are final only once compression
  // has finished.
  std::vector<std::uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

}  // namespace gp::testing
