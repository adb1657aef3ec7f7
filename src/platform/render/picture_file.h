#pragma once
// Pictures read from files whatever their format: PNG or JPEG, told apart by their first
// bytes rather than by the file name.
#include <filesystem>

#include "platform/render/picture.h"

namespace gp {

// Reads a regular file of at most kMaxPngFileBytes and decodes it as PNG or JPEG, within
// `limits`; the texture's name is the file name. Anything else is refused with a reason
// that names the file.
PngDecodeResult LoadPictureFile(const std::filesystem::path& path, PngLimits limits = {});

}  // namespace gp
