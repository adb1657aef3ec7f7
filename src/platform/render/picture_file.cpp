// LoadPictureFile: a bounded read of a regular file, then the decoder its bytes ask for.
#include "platform/render/picture_file.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace gp {

PngDecodeResult LoadPictureFile(const std::filesystem::path& path, PngLimits limits) {
  const std::string shown = path.string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    return {nullptr, "cannot read " + shown + ": no such file"};
  if (!std::filesystem::is_regular_file(path, ec))
    return {nullptr, "cannot read " + shown + ": not a regular file"};
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return {nullptr, "cannot read " + shown + ": " + ec.message()};
  if (size > kMaxPngFileBytes) {
    return {nullptr, "cannot read " + shown + ": the file is " + std::to_string(size) +
                         " bytes; the limit is " + std::to_string(kMaxPngFileBytes)};
  }

  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, "cannot read " + shown + ": cannot open the file"};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size()))
    return {nullptr, "cannot read " + shown + ": the file ended while reading"};

  PngDecodeResult result = DecodePicture(bytes, limits);
  if (!result.Ok()) {
    result.error = shown + ": " + result.error;
    return result;
  }
  result.texture->name = path.filename().string();
  return result;
}

}  // namespace gp
