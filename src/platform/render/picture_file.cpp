// LoadPictureFile: the bounded read of picture files, then the decoder its bytes ask for.
#include "platform/render/picture_file.h"

namespace gp {

PngDecodeResult LoadPictureFile(const std::filesystem::path& path, PngLimits limits) {
  return LoadPictureFileWith(path, limits, &DecodePicture);
}

}  // namespace gp
