#pragma once
// Draw-list views of textures. A view names its picture by an id that is unique for
// the life of the process: two textures that live at the same address one after the
// other get different ids, so a GPU cache keyed by id never shows a dead picture.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/draw_list.h"
#include "platform/texture.h"

namespace gp {

class TextureViews {
 public:
  // The view of a texture (an empty view for null or empty textures).
  TextureRef View(const std::shared_ptr<Texture>& texture);
  // Call before each pass over the scene: textures may have died since the last one.
  // Every so many passes the entries of dead textures are dropped.
  void NewPass();
  std::size_t Size() const { return ids_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    std::uint64_t id = 0;
  };
  std::uint64_t IdOf(const std::shared_ptr<Texture>& texture);

  std::unordered_map<const Texture*, Entry> ids_;
  const Texture* lastTexture_ = nullptr;
  std::uint64_t lastId_ = 0;
  std::uint64_t nextId_ = 1;
  std::uint32_t passes_ = 0;
};

}  // namespace gp
