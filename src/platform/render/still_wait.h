#pragma once
// How long a window's frame loop waits after a frame that showed nothing new
// (RenderService::WaitWhileStill), counted from that frame's start.
#include <algorithm>

namespace gp {

// A frame with work but nothing to show is paced as a shown one is.
inline constexpr double kStillFrameSeconds = 1.0 / 60.0;
// The longest wait. Updates that watch the clock or another thread without asking for
// frames are seen to this often; it stays under the engine's longest frame step (1/3 s),
// so that the frame after the wait counts all of the time it took.
inline constexpr double kLongestStillWait = 0.1;

// Seconds to wait now, `sinceFrameStart` seconds after the frame began, for something due
// `due` seconds after it began (Engine::SecondsUntilDue): 0 when it is time already.
inline double StillWaitSeconds(double due, double sinceFrameStart) {
  const double until = std::clamp(due, kStillFrameSeconds, kLongestStillWait);
  return std::max(0.0, until - sinceFrameStart);
}

}  // namespace gp
