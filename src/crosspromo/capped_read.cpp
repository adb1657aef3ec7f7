/*
 * Reads a file in 64 KB blocks and gives up before storing a block that would pass the cap.
 */
#include "crosspromo/capped_read.h"

#include <array>
#include <stdexcept>
#include <string>

namespace gp {

std::vector<std::uint8_t> ReadCapped(InputFile& file, std::size_t maxBytes) {
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 64 * 1024> buffer{};
  while (const std::size_t read = file.Read(buffer)) {
    // The stored size never exceeds maxBytes, so the subtraction cannot wrap.
    if (read > maxBytes - bytes.size())
      throw std::length_error(file.Path().string() + " is larger than " + std::to_string(maxBytes) +
                              " bytes");
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
  }
  return bytes;
}

}  // namespace gp
