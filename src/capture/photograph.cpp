/*
 * Copies the screen's pixels into an opaque texture, and wraps a texture in a sprite that covers
 * it whole.
 */
#include "capture/photograph.h"

#include <vector>

namespace gp {

std::shared_ptr<Texture> TakePhotograph() {
  std::shared_ptr<Texture> screen = ReadScreen();
  if (!screen || screen->Empty()) return std::make_shared<Texture>();
  const auto pixels = screen->Pixels();
  std::vector<std::uint8_t> rgb(pixels.begin(), pixels.end());
  // Alpha is the fourth byte of each pixel, hence the start at 3.
  for (std::size_t i = 3; i < rgb.size(); i += 4)
    rgb[i] = 255;
  auto photograph = std::make_shared<Texture>(screen->Width(), screen->Height(), std::move(rgb));
  photograph->name = "Photograph";
  return photograph;
}

std::shared_ptr<Sprite> WholeSprite(std::shared_ptr<Texture> texture) {
  auto sprite = std::make_shared<Sprite>();
  // The size is read before the move below empties the pointer; a null texture gives a 0 x 0
  // rectangle.
  const Vec4 whole(0, 0, texture ? texture->Width() : 0, texture ? texture->Height() : 0);
  sprite->texture = std::move(texture);
  sprite->rect = whole;
  sprite->pivot = {0.5f, 0.5f};
  sprite->pixelsPerUnit = 100;
  return sprite;
}

}  // namespace gp
