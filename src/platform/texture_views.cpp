#include "platform/texture_views.h"

namespace gp {

TextureRef TextureViews::View(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->Empty()) return {};
  TextureRef view;
  view.id = IdOf(texture);
  view.version = texture->Version();
  view.width = texture->Width();
  view.height = texture->Height();
  view.rgba = texture->Pixels().data();
  view.pointFilter = texture->filter == TextureFilter::Point;
  return view;
}

std::uint64_t TextureViews::IdOf(const std::shared_ptr<Texture>& texture) {
  const Texture* key = texture.get();
  // Many items in a row share one picture (every marker of a board).
  if (key == lastTexture_) return lastId_;
  Entry& entry = ids_[key];
  // The caller holds the texture alive, so a live entry at its address is this very
  // texture; an expired one belonged to a texture that has died since.
  if (entry.id == 0 || entry.texture.expired()) {
    entry.texture = texture;
    entry.id = nextId_++;
  }
  lastTexture_ = key;
  lastId_ = entry.id;
  return entry.id;
}

void TextureViews::NewPass() {
  lastTexture_ = nullptr;
  if (++passes_ % 256 != 0) return;
  for (auto it = ids_.begin(); it != ids_.end();) {
    it = it->second.texture.expired() ? ids_.erase(it) : std::next(it);
  }
}

}  // namespace gp
