#pragma once
// A minimal renderer of our own for the frame benchmarks' board: the same cubes,
// markers and labels as the game's frame, taken once from the scene and merged into
// static meshes, drawn with one small GL program per kind (lit, textured) into a
// framebuffer of the screen's size. Per frame it clears, sets a few uniforms (the
// stick moves) and issues one draw call per mesh: what a hand-written renderer of
// this one board would cost, the yardstick for the general one.
#include <memory>

#include "frame_board.h"

namespace gp::bench {

class ReferenceRenderer {
 public:
  // Opens its own headless GL context and framebuffer (kWidth x kHeight) and takes
  // what the scene's camera sees now.
  explicit ReferenceRenderer(BoardScene& scene);
  ~ReferenceRenderer();
  ReferenceRenderer(const ReferenceRenderer&) = delete;
  ReferenceRenderer& operator=(const ReferenceRenderer&) = delete;

  // Draws one frame with the stick at `stickAngle` and waits until the GL is done.
  void DrawFrame(float stickAngle);
  int DrawCalls() const;
  int Triangles() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace gp::bench
