// What every display can do from its whole read-back: a band of rows of it.
#include <algorithm>
#include <cstring>

#include "platform/render/display.h"

namespace gp {

bool Display::ReadPixelRows(ScreenContent target, int width, int height, int firstRow, int rowCount,
                            std::vector<std::uint8_t>& rgba) {
  if (firstRow < 0 || rowCount < 0 || firstRow + rowCount > height) return false;
  std::vector<std::uint8_t> whole;
  if (!ReadPixels(target, width, height, whole)) return false;
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const auto begin = whole.begin() + static_cast<std::ptrdiff_t>(stride * firstRow);
  rgba.assign(begin, begin + static_cast<std::ptrdiff_t>(stride * rowCount));
  return true;
}

}  // namespace gp
