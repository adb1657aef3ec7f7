#pragma once
// Draw-list views of textures, named by the texture's process-unique id so that a GPU
// cache keyed by id never shows a picture that has died.
#include <memory>

#include "platform/render/draw_list.h"
#include "platform/render/texture.h"

namespace gp {

// The view of a texture (an empty view for null or empty textures).
TextureRef ViewOf(const std::shared_ptr<Texture>& texture);

}  // namespace gp
