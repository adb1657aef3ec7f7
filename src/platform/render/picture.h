#pragma once
// Decoding downloaded pictures: PNG or JPEG, told apart by their first bytes. The same
// rules as the PNG decoder hold (png.h): any bytes are safe, pictures above the limits are
// refused from their header, rows come out bottom first as RGBA8.
#include <cstdint>
#include <span>

#include "platform/render/png.h"

namespace gp {

// Baseline and progressive JPEG (grey, YCbCr, RGB, CMYK or YCCK); alpha is 255. Data the
// decoder would have to guess at (a truncated file, damaged entropy-coded data) is an
// error, not a picture with grey patches; so is a file of more than 256 scans.
PngDecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes, PngLimits limits = {});

// DecodePng for a PNG signature, DecodeJpeg for a JPEG start marker, else an error.
PngDecodeResult DecodePicture(std::span<const std::uint8_t> bytes, PngLimits limits = {});

}  // namespace gp
