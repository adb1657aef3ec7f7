#pragma once
// A framebuffer that follows the size it is asked for: made when first bound, made
// again when the size changes. The GL context it is used with must be current.
#include <optional>
#include <string>
#include <utility>

#include "platform/render/gl/framebuffer.h"

namespace gp {

class FrameTarget {
 public:
  // `name` says in the log line which target could not be made ("game frame").
  // `withDepth` false: a colour buffer only (see Framebuffer).
  explicit FrameTarget(std::string name, bool withDepth = true)
      : name_(std::move(name)), withDepth_(withDepth) {}

  // Binds a target of width x height pixels for drawing and reading. False when none
  // can be made at that size (logged once for each size that fails).
  bool Bind(int width, int height);
  // Binds it as the read target; false when it is not width x height pixels.
  bool BindForReading(int width, int height) const;
  bool Holds(int width, int height) const;
  // Copies its colour into the framebuffer `into` (0: a window's), stretched over
  // intoWidth x intoHeight pixels; `into` stays bound for drawing.
  void CopyInto(GLuint into, int intoWidth, int intoHeight) const;
  GLuint Id() const { return framebuffer_ ? framebuffer_->Id() : 0; }
  // "540 x 960", or "no target yet".
  std::string SizeText() const;
  void Reset() { framebuffer_.reset(); }

 private:
  std::string name_;
  bool withDepth_ = true;
  std::optional<Framebuffer> framebuffer_;
  std::optional<std::pair<int, int>> failedSize_;
};

}  // namespace gp
