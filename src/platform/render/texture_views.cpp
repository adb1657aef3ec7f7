/*
 * Describes a texture for the draw list by its id, version, size and filter, with a pointer that
 * doesn't own it.
 */
#include "platform/render/texture_views.h"

namespace gp {

TextureRef ViewOf(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->Empty()) return {};
  TextureRef view;
  view.id = texture->Id();
  view.version = texture->Version();
  view.width = texture->Width();
  view.height = texture->Height();
  view.picture = texture.get();
  view.pointFilter = texture->filter == TextureFilter::Point;
  return view;
}

}  // namespace gp
