#pragma once
// JPEG files for tests, written with libjpeg.
#include <cstdint>
#include <string>
#include <vector>

namespace gp::testing {

// A width x height JPEG of one colour (quality 95), or a grey one when grey is set.
std::vector<std::uint8_t> JpegOf(int width, int height, std::uint8_t r, std::uint8_t g,
                                 std::uint8_t b, bool grey = false, bool progressive = false);

}  // namespace gp::testing
