#pragma once
// The photograph the picture benchmarks reduce, and its files.
#include <filesystem>

#include "platform/render.h"

namespace gp::bench {

// A photo-like square picture: smooth gradients, soft waves and a little grain, so nearly
// every pixel has a colour of its own and the PNG does not compress away.
Texture MakePhoto(int side);

// Writes the picture as PNG to `png` and as JPEG (quality 90) to `jpeg`.
void SavePhoto(const Texture& photo, const std::filesystem::path& png,
               const std::filesystem::path& jpeg);

}  // namespace gp::bench
