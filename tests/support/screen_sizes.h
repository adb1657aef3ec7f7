#pragma once
// Tests of the interface on more than one screen: an engine test per screen size, and
// rectangles of the screen compared and written out.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace gp::testing {

struct ScreenSize {
  int width;
  int height;
};

// An engine whose screen has the size of the test's parameter.
class ScreenSizeTest : public EngineTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  EngineConfig MakeConfig() override;
};

// Whether the two rectangles share some area (touching edges do not count).
bool Overlap(const UiRect& a, const UiRect& b);

// Whether `inner` lies wholly within `outer`.
bool Inside(const UiRect& inner, const UiRect& outer);

// "(min x, min y) - (max x, max y)".
std::string Describe(const UiRect& r);

}  // namespace gp::testing
