/*
 * Sets up engines with the screen size of a parameterised test and compares interface rectangles.
 */
#include "support/screen_sizes.h"

#include <sstream>

namespace gp::testing {

EngineConfig ScreenSizeTest::MakeConfig() {
  // Starts from the base fixture's configuration, so just the screen size differs between
  // parameters.
  EngineConfig config = EngineTest::MakeConfig();
  config.screenWidth = GetParam().width;
  config.screenHeight = GetParam().height;
  return config;
}

bool Overlap(const UiRect& a, const UiRect& b) {
  // Strict comparisons: x ranges 0..10 and 10..20 do not overlap, whereas Inside accepts shared
  // edges.
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Inside(const UiRect& inner, const UiRect& outer) {
  return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
         inner.max.y <= outer.max.y;
}

std::string Describe(const UiRect& r) {
  std::ostringstream text;
  text << "(" << r.min.x << ", " << r.min.y << ") - (" << r.max.x << ", " << r.max.y << ")";
  return text.str();
}

}  // namespace gp::testing
