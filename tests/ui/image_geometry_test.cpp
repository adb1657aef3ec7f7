/*
 * Checks how an image's rectangle is cut and sized: the geometry of partial fills, fitting to an
 * aspect ratio, and the native size taken from a sprite. The first two are plain functions tested
 * without an engine; the native size needs real components, so ImageTest uses the UI fixture.
 * Fills are judged by area and bounds together, since area alone would not tell which side was
 * drawn.
 */
#include <gtest/gtest.h>

#include "platform/ui/image_geometry.h"
#include "ui_fixture.h"

namespace gp::testing {
namespace {

const UiRect kRect{{0, 0}, {200, 100}};
const UiRect kUv{{0, 0}, {1, 1}};

// Starts inside out, so the first point sets both corners. With no points the result stays inside
// out, with min above max.
UiRect Bounds(const std::vector<Vec2>& points) {
  UiRect b{Vec2(1e9f), Vec2(-1e9f)};
  for (const Vec2& p : points) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

struct FillCase {
  FillMethod method;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0
  // bottom, 1 right, 2 top, 3 left.
  std::int32_t origin;
  float amount;
  bool clockwise;
  float areaShare;  // of the whole rectangle
  UiRect bounds;    // of the drawn part
};

TEST(ImageGeometryTest, FillsCoverTheirShareFromTheirOrigin) {
  const FillCase cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, true, 0.5f, {{0, 0}, {100, 100}}},
      {FillMethod::Horizontal, 1, 0.25f, true, 0.25f, {{150, 0}, {200, 100}}},
      {FillMethod::Horizontal, 0, 1.0f, true, 1.0f, {{0, 0}, {200, 100}}},
      {FillMethod::Horizontal, 0, 1.7f, true, 1.0f, {{0, 0}, {200, 100}}},  // clamped
      {FillMethod::Vertical, 0, 0.3f, true, 0.3f, {{0, 0}, {200, 30}}},
      {FillMethod::Vertical, 1, 0.5f, true, 0.5f, {{0, 50}, {200, 100}}},
      // Radial from the bottom, clockwise: the first quarter is the lower-left one.
      {FillMethod::Radial360, 0, 0.25f, true, 0.25f, {{0, 0}, {100, 50}}},
      {FillMethod::Radial360, 0, 0.25f, false, 0.25f, {{100, 0}, {200, 50}}},
      {FillMethod::Radial360, 2, 0.5f, true, 0.5f, {{100, 0}, {200, 100}}},
      {FillMethod::Radial360, 1, 0.125f, true, 0.125f, {{100, 0}, {200, 50}}},
      {FillMethod::Radial360, 3, 0.75f, false, 0.75f, {{0, 0}, {200, 100}}},
      {FillMethod::Radial360, 0, 1.0f, true, 1.0f, {{0, 0}, {200, 100}}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                      << c.origin << " amount " << c.amount);
    const ImageGeometry g = BuildImageGeometry(
        kRect, kUv, {ImageType::Filled, c.method, c.origin, c.amount, c.clockwise});
    // Radial shares are of area, not of true angle. An eighth from the right is 2500: half the 100
    // x 50 quarter, cut along its diagonal to the corner. A real 45 degree cut would cover 3750.
    EXPECT_NEAR(g.Area(), c.areaShare * 200 * 100, 1.0f);
    const UiRect b = Bounds(g.positions);
    EXPECT_NEAR(b.min.x, c.bounds.min.x, 1e-3f);
    EXPECT_NEAR(b.min.y, c.bounds.min.y, 1e-3f);
    EXPECT_NEAR(b.max.x, c.bounds.max.x, 1e-3f);
    EXPECT_NEAR(b.max.y, c.bounds.max.y, 1e-3f);
  }
}

TEST(ImageGeometryTest, NothingIsDrawnAtZeroFillAndTextureCoordinatesFollowTheCut) {
  // NaN compares false with everything, so it can slip through an ordinary range check; here it
  // must draw nothing, like zero.
  for (float amount : {0.0f, -1.0f, std::nanf("")}) {
    EXPECT_TRUE(
        BuildImageGeometry(kRect, kUv, {ImageType::Filled, FillMethod::Horizontal, 0, amount, true})
            .indices.empty());
  }
  // Part of a texture: u 0.5..1, v 0..0.5; half filled from the left.
  const ImageGeometry g = BuildImageGeometry(
      kRect, {{0.5f, 0}, {1, 0.5f}}, {ImageType::Filled, FillMethod::Horizontal, 0, 0.5f, true});
  // Half of u 0.5..1 ends at 0.75. A horizontal cut leaves v whole, up to 0.5.
  const UiRect uv = Bounds(g.uvs);
  EXPECT_NEAR(uv.min.x, 0.5f, 1e-6f);
  EXPECT_NEAR(uv.max.x, 0.75f, 1e-6f);
  EXPECT_NEAR(uv.max.y, 0.5f, 1e-6f);
  // A simple image ignores its fill.
  EXPECT_NEAR(
      BuildImageGeometry(kRect, kUv, {ImageType::Simple, FillMethod::Horizontal, 0, 0.1f, true})
          .Area(),
      20000, 1e-2f);
}

TEST(ImageGeometryTest, FitAspectKeepsThePivotPoint) {
  const UiRect wide{{-100, -50}, {100, 50}};  // pivot in the middle
  // At aspect 1 the width shrinks from 200 to the height of 100, half taken from each side because
  // the pivot is in the middle.
  const UiRect square = FitAspect(wide, 1, {0.5f, 0.5f});
  EXPECT_EQ(square, (UiRect{{-50, -50}, {50, 50}}));
  const UiRect left = FitAspect({{0, 0}, {200, 100}}, 1, {0, 0});
  EXPECT_EQ(left, (UiRect{{0, 0}, {100, 100}}));
  // Aspect 4 is wider than the rectangle, so the height shrinks to 200 / 4 = 50. Pivot y = 1 keeps
  // the top edge at 100.
  const UiRect tall = FitAspect({{0, 0}, {200, 100}}, 4, {1, 1});
  EXPECT_EQ(tall, (UiRect{{0, 50}, {200, 100}}));
}

class ImageTest : public UiTest {};

// A zero rect stands for the whole texture; otherwise it holds x, y, width and height in pixels.
std::shared_ptr<Sprite> MakeSprite(int w, int h, Vec4 rect = Vec4(0), float ppu = 100) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(w, h, Rgba8{255, 0, 0, 255});
  sprite->rect = rect;
  sprite->pixelsPerUnit = ppu;
  return sprite;
}

TEST_F(ImageTest, NativeSizeFollowsTheShownSprite) {
  GameObject& canvas = MakeCanvas();
  GameObject& object = canvas.CreateChild("Icon");
  RectTransform& rt = object.AddComponent<RectTransform>();
  // Stretched anchors, under which sizeDelta is relative to the parent. Setting the native size
  // has to bring them together for sizeDelta to be the size itself.
  rt.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  Image& image = object.AddComponent<Image>();
  image.SetNativeSize();  // no sprite: unchanged
  EXPECT_EQ(rt.anchorMax, Vec2(1, 1));
  image.sprite = MakeSprite(64, 32);
  image.SetNativeSize();
  EXPECT_EQ(rt.anchorMax, rt.anchorMin);
  EXPECT_EQ(rt.sizeDelta, Vec2(64, 32));
  // The override wins over the sprite, and its rect counts rather than its texture: 50 x 40 pixels
  // at 50 per unit is 100 x 80 at the usual 100 per unit.
  image.overrideSprite = MakeSprite(256, 256, {0, 0, 50, 40}, 50);
  image.SetNativeSize();
  EXPECT_EQ(rt.sizeDelta, Vec2(100, 80));
  EXPECT_EQ(image.activeSprite(), image.overrideSprite);
  image.overrideSprite.reset();
  EXPECT_EQ(image.activeSprite(), image.sprite);
}

}  // namespace
}  // namespace gp::testing
