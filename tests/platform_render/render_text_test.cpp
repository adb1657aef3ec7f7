// Text drawn as glyph quads: where it lands against its measured box.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace gp::testing {
namespace {

using RenderText = RenderTest;

// Draws text on a white background and scans the picture for ink, which it compares with the box
// from MeasureText or with the part of the view where the text belongs. BoxOf turns model units
// into pixels for that comparison, and Dark decides what counts as ink. LastStats, read right
// after a Render, confirms how many glyphs were drawn and in how many calls.
const Color kWhite = Color::White();

// True when the three channels average below 128. Strong single colours pass too: pure red sums to
// 255, under the limit of 384, so this suits black text on white only.
bool Dark(const Pixel& p) {
  return p.Brightness() < 3 * 128;
}

// Pixel bounds of a model-space box under Camera(1) on the 128 x 128 target: 64
// pixels per unit, origin in the middle, y down.
struct PixelBox {
  float left, top, right, bottom;
  // A positive margin widens the box on all four sides; 0 tests the box itself.
  bool Contains(int x, int y, float margin) const {
    return x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
  }
};
// Y is turned over, so maxY gives the top edge. A box from -0.5 to 0.5 both ways becomes pixels 32
// to 96.
PixelBox BoxOf(float minX, float minY, float maxX, float maxY) {
  return {64 + minX * 64, 64 - maxY * 64, 64 + maxX * 64, 64 - minY * 64};
}

TEST_F(RenderText, FortyTwoFallsInsideItsMeasuredBox) {
  const TextItem text{"42", Mat4(1.0f), 1.0f, Color::Black(), Align::Center};
  const Image image = Render(Camera(1, kWhite), {}, std::span(&text, 1));
  const Vec2 size = Renderer().MeasureText("42", 1.0f);
  // Stops here if the measured size is wrong, since the box built from it would make the counts
  // below meaningless.
  ASSERT_GT(size.x, 0.5f);
  ASSERT_FLOAT_EQ(size.y, 1.0f);
  const PixelBox box = BoxOf(-size.x / 2, -size.y / 2, size.x / 2, size.y / 2);
  int inside = 0, outside = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!Dark(image.At(x, y))) continue;
      if (box.Contains(x, y, 0)) ++inside;
      // Ink up to 4 pixels beyond the box counts neither as inside nor as outside, which leaves
      // room for soft glyph edges.
      if (!box.Contains(x, y, 4)) ++outside;
    }
  }
  EXPECT_GT(inside, 400) << "two digits of about 45 pixels height";
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(Renderer().LastStats().glyphs, 2);
  EXPECT_EQ(Renderer().LastStats().drawCalls, 1);
}

TEST_F(RenderText, AlignmentPutsTheLineOnEachSideOfTheOrigin) {
  struct Case {
    Align align;
    float minX, maxX;  // of the dark pixels, in model units, within a small margin
  };
  const Vec2 size = Renderer().MeasureText("42", 0.5f);
  for (const Case& c : {Case{Align::Left, 0, size.x}, Case{Align::Center, -size.x / 2, size.x / 2},
                        Case{Align::Right, -size.x, 0}}) {
    const TextItem text{"42", Mat4(1.0f), 0.5f, Color::Black(), c.align};
    const Image image = Render(Camera(1, kWhite), {}, std::span(&text, 1));
    // Starting values that any dark pixel replaces. If there is none, hi stays -1 and the ASSERT
    // below ends the test.
    int lo = image.width, hi = -1;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (Dark(image.At(x, y))) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
    }
    ASSERT_GE(hi, 0) << "align " << static_cast<int>(c.align);
    // Ink need not start exactly at the measured edge, as glyphs have some space at their sides,
    // hence the 4 pixels of slack.
    EXPECT_NEAR(lo, 64 + c.minX * 64, 4) << "align " << static_cast<int>(c.align);
    EXPECT_NEAR(hi, 64 + c.maxX * 64, 4) << "align " << static_cast<int>(c.align);
  }
}

TEST_F(RenderText, TextFollowsItsModelMatrixAndColour) {
  // Turned half round about Z and moved to the upper left: the text is upside down up there.
  const TextItem text{"7", Pose(Vec3(-0.5f, 0.5f, 0), Vec3(0, 0, 180)), 0.5f, Color{0, 0, 1, 1},
                      Align::Center};
  const Image image = Render(Camera(1, kWhite), {}, std::span(&text, 1));
  int blue = 0, elsewhere = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Pixel p = image.At(x, y);
      // The white background is also high in blue, so low red is what sets the text apart.
      if (p.b > 200 && p.r < 100) {
        (x < 64 && y < 64 ? blue : elsewhere) += 1;
      }
    }
  }
  EXPECT_GT(blue, 50);
  // The text turns about its own centre, at pixel (32, 32). Were the move applied before the turn,
  // it would land in the lower right and be counted here.
  EXPECT_EQ(elsewhere, 0);
}

TEST_F(RenderText, MissingCharacterDrawsTheBox) {
  // U+4E00 is a CJK ideograph, not in DejaVu Sans.
  const TextItem text{"\xE4\xB8\x80", Mat4(1.0f), 1.0f, Color::Black(), Align::Center};
  const Image image = Render(Camera(1, kWhite), {}, std::span(&text, 1));
  // The three bytes are one UTF-8 character, so one glyph is expected, not three.
  EXPECT_EQ(Renderer().LastStats().glyphs, 1);
  EXPECT_GT(image.Count(Dark), 100);
  EXPECT_FALSE(Dark(image.Centre())) << "the box is hollow";
}

TEST_F(RenderText, TextIsHiddenByNearerGeometryAndShowsOverFartherGeometry) {
  const Mesh quad = Mesh::Quad();
  const TextItem text{"88", Mat4(1.0f), 1.0f, Color::Black(), Align::Center};
  // Stricter than Dark, because the red cover sums to 255 and would itself pass as dark.
  const auto black = [](const Pixel& p) { return p.Brightness() < 60; };
  for (float z : {-1.0f, 1.0f}) {
    // At scale 3 the quad is larger than the 2-unit view, so in front of the text, at z -1, it
    // must hide every glyph pixel.
    const DrawItem cover{&quad, Pose(Vec3(0, 0, z), Vec3(0), Vec3(3)), Color{1, 0, 0, 1}};
    const Image image = Render(Camera(1, kWhite), std::span(&cover, 1), std::span(&text, 1));
    if (z < 0) {
      EXPECT_EQ(image.Count(black), 0) << "cover in front";
    } else {
      EXPECT_GT(image.Count(black), 400) << "cover behind";
    }
  }
}

TEST_F(RenderText, ThousandsOfNumberLabelsDrawInOneCall) {
  std::vector<TextItem> labels;
  int digits = 0;
  for (int i = 0; i < 2000; ++i) {
    // A grid of 50 columns and 40 rows, starting at the lower left corner of the view.
    const Vec3 at(static_cast<float>(i % 50) * 0.04f - 1, static_cast<float>(i / 50) * 0.05f - 1,
                  0);
    labels.push_back(TextItem{std::to_string(i % 13), Pose(at), 0.04f, Color::Black()});
    // Labels run from 0 to 12, so some have two digits. The length in bytes equals the number of
    // glyphs because digits are ASCII; the total is 2460.
    digits += static_cast<int>(labels.back().text.size());
  }
  const Image image = Render(Camera(1, kWhite), {}, labels);
  // Each label has its own matrix, and still all of them must go out in a single call.
  EXPECT_EQ(Renderer().LastStats().drawCalls, 1);
  EXPECT_EQ(Renderer().LastStats().glyphs, digits);
  EXPECT_GT(image.Count(Dark), 0);
}

}  // namespace
}  // namespace gp::testing
