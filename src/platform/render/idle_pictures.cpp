/*
 * Frees idle texture pixels over two looks: one notes the textures holding them, the next releases
 * those already noted.
 */
#include "platform/render/idle_pictures.h"

#include "platform/core/free_memory.h"
#include "platform/core/template_library.h"
#include "platform/render/texture.h"

namespace gp {

void IdlePictures::Step(const TemplateLibrary& library, std::int64_t frame) {
  if (frame < nextLook_) return;
  nextLook_ = frame + kFrames;
  std::unordered_set<std::uint64_t> holding;
  bool released = false;
  library.ForEachAsset([&](Asset& asset) {
    const auto* texture = dynamic_cast<const Texture*>(&asset);
    if (!texture || !texture->HoldsPixels()) return;
    // Pixels first seen at frame 120 can go at 240; if the release fails, the id is noted again
    // and retried.
    if (holding_.contains(texture->Id()) && texture->ReleaseUploadedPixels())
      released = true;
    else
      holding.insert(texture->Id());
  });
  holding_ = std::move(holding);
  if (released) ReturnFreeMemory();
}

}  // namespace gp
