#pragma once
// Decoding downloaded pictures: PNG or JPEG, told apart by their first bytes. The same
// rules as the PNG decoder hold (png.h): any bytes are safe, pictures above the limits are
// refused from their header, rows come out bottom first as RGBA8.
#include <cstdint>
#include <span>

#include "platform/render/png.h"

namespace gp {

// Baseline and progressive JPEG (grey, YCbCr or RGB); alpha is 255.
PngDecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes, PngLimits limits = {});

// DecodePng for a PNG signature, DecodeJpeg for a JPEG start marker, else an error.
PngDecodeResult DecodePicture(std::span<const std::uint8_t> bytes, PngLimits limits = {});

}  // namespace gp
