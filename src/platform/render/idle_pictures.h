#pragma once
// Content pictures whose pixels nothing has asked for a while let go of them: a picture
// the GPU has drawn lets go as it is uploaded, one that is never drawn (a screen not
// shown yet) would otherwise hold its decoded pixels for the engine's whole life. Each
// is read again from its file when it is drawn or read (texture_refetch.cpp).
#include <cstdint>
#include <unordered_set>

namespace gp {

class TemplateLibrary;

class IdlePictures {
 public:
  // How many frames lie at least between two looks.
  static constexpr std::int64_t kFrames = 120;

  // Once a frame. Every kFrames frames it looks at the library's textures: those holding
  // pixels that nothing has read on the CPU, and that held them at the last look too,
  // let go of them. A picture loaded just before a look is kept until the next.
  void Step(const TemplateLibrary& library, std::int64_t frame);

 private:
  std::unordered_set<std::uint64_t> holding_;  // ids holding pixels at the last look
  std::int64_t nextLook_ = kFrames;
};

}  // namespace gp
