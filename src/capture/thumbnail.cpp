/*
 * Shrinks a picture by a whole factor and makes up for it in the sprite's pixels per unit, so that
 * the small copy shows at the size of the original. The factor is worked out from the longer side,
 * the pixels are averaged block by block, and the same factor then goes to the sprite; using
 * different factors for the two would change the shown size.
 */
#include "capture/thumbnail.h"

#include <algorithm>
#include <vector>

#include "capture/photograph.h"

namespace gp {

int ThumbnailFactor(int width, int height, int maxSide) {
  const int longer = std::max(width, height);
  if (maxSide <= 0 || longer <= maxSide) return 1;
  // Rounds up: 1920 with a limit of 512 gives 4 and a side of 480, where rounding down would give
  // 3 and 640.
  return (longer + maxSide - 1) / maxSide;
}

std::shared_ptr<Texture> Reduce(const std::shared_ptr<Texture>& picture, int factor) {
  if (!picture || factor <= 1) return picture;
  const int width = std::max(1, picture->Width() / factor);
  const int height = std::max(1, picture->Height() / factor);
  const auto source = picture->Pixels();
  const auto sourceStride = static_cast<std::size_t>(picture->Width()) * 4;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), 0u);
    // A picture 3 rows high reduced by 4 still gives one row, averaged over the 3 rows there are.
    const int rows = std::min(factor, picture->Height() - y * factor);
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* row =
          source.data() + sourceStride * static_cast<std::size_t>(y * factor + r);
      const std::uint8_t* p = row;
      std::uint32_t* sum = sums.data();
      for (int x = 0; x < width; ++x, sum += 4) {
        for (int k = 0; k < factor; ++k, p += 4) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
          sum[3] += p[3];
        }
      }
    }
    const std::uint32_t count = static_cast<std::uint32_t>(rows * factor);
    std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * width * 4;
    // Adding half the count rounds to nearest: a sum of 40 over 16 pixels gives 3, not 2.
    for (std::size_t i = 0; i < sums.size(); ++i)
      target[i] = static_cast<std::uint8_t>((sums[i] + count / 2) / count);
  }
  auto reduced = std::make_shared<Texture>(width, height, std::move(out));
  reduced->name = picture->name;
  reduced->filter = picture->filter;
  return reduced;
}

std::shared_ptr<Sprite> ThumbnailSprite(const std::shared_ptr<Texture>& picture) {
  const int factor = picture ? ThumbnailFactor(picture->Width(), picture->Height()) : 1;
  return ReducedSprite(Reduce(picture, factor), factor);
}

std::shared_ptr<Sprite> ReducedSprite(std::shared_ptr<Texture> reduced, int factor) {
  std::shared_ptr<Sprite> sprite = WholeSprite(std::move(reduced));
  // With factor 4, 1080 pixels become 270 at 25 per unit, still 10.8 units wide.
  sprite->pixelsPerUnit = 100.0f / static_cast<float>(factor < 1 ? 1 : factor);
  return sprite;
}

}  // namespace gp
