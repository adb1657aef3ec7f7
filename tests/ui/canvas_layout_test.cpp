/*
 * Checks where canvases and their rectangles land on the screen, and in which order canvases are
 * drawn and hit. The tests build small trees, change a screen size, pose or sorting order, and
 * read the result back, mostly without running a frame, so layout and order must be up to date
 * whenever they are asked for. Expected values are screen pixels, equal to canvas units at 1080 x
 * 1920.
 */
#include <gtest/gtest.h>

#include "platform/tween.h"
#include "ui_fixture.h"

namespace gp::testing {
namespace {

class CanvasLayoutTest : public UiTest {};

// Compares within a hundredth, since scaling and rotation leave rounding errors.
void ExpectRect(const UiRect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-2f);
  EXPECT_NEAR(r.min.y, min.y, 1e-2f);
  EXPECT_NEAR(r.max.x, max.x, 1e-2f);
  EXPECT_NEAR(r.max.y, max.y, 1e-2f);
}

struct ScreenCase {
  int width, height;
  ScreenMatchMode mode;
  float match;
  float scale;
  Vec2 canvasSize;
};

TEST_F(CanvasLayoutTest, CanvasScalesFromThePortraitReference) {
  // On 1920 x 1080 the width ratio is 1920 / 1080 = 1.7778 and the height ratio 1080 / 1920 =
  // 0.5625. Expand takes the smaller and Shrink the larger; match 0 takes the width and 1 the
  // height. In the last case the ratios are 0.5 and 1, and match 0.5 gives their geometric mean,
  // 0.7071. The canvas size is the screen divided by the scale: 1920 / 0.5625 = 3413.33.
  const ScreenCase cases[] = {
      {1080, 1920, ScreenMatchMode::Expand, 0, 1.0f, {1080, 1920}},
      {540, 960, ScreenMatchMode::Expand, 0, 0.5f, {1080, 1920}},
      {1920, 1080, ScreenMatchMode::Expand, 0, 0.5625f, {3413.33f, 1920}},
      {1080, 2400, ScreenMatchMode::Expand, 0, 1.0f, {1080, 2400}},
      {1920, 1080, ScreenMatchMode::Shrink, 0, 1.7778f, {1080, 607.5f}},
      {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0, 1.7778f, {1080, 607.5f}},
      {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 1, 0.5625f, {3413.33f, 1920}},
      {540, 1920, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.7071f, {763.7f, 2715.3f}},
  };
  Canvas& canvas = *MakeCanvas().GetComponent<Canvas>();
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " mode "
                                      << static_cast<int>(c.mode) << " match " << c.match);
    canvas.screenMatchMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.width, c.height), c.scale, 1e-3f);
    const UiRect rect = canvas.Rect(c.width, c.height);
    EXPECT_NEAR(rect.size().x, c.canvasSize.x, 0.5f);
    EXPECT_NEAR(rect.size().y, c.canvasSize.y, 0.5f);
  }
}

TEST_F(CanvasLayoutTest, AnchorsPlaceRectanglesOnEveryScreen) {
  GameObject& canvas = MakeCanvas();
  // A bar stretched along the bottom, 200 units high, 20 in from each side.
  GameObject& bar = canvas.CreateChild("Bar");
  // With anchors at both sides, the width is relative to the parent: 1080 - 40 = 1040, centred by
  // the pivot, hence x 20..1060.
  bar.AddComponent<RectTransform>().Set({0, 0}, {1, 0}, {0.5f, 0}, {-40, 200}, {0, 0});
  // A 100-unit square in the bar's top-right corner.
  GameObject& corner = MakeRect(bar, "Corner", {0, 0}, {100, 100});
  // Anchor and pivot are both the top-right corner, so the square grows left and down from the
  // bar's corner at (1060, 200).
  corner.GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {100, 100});

  ExpectRect(bar.GetComponent<RectTransform>()->screenRect(), {20, 0}, {1060, 200});
  ExpectRect(corner.GetComponent<RectTransform>()->screenRect(), {960, 100}, {1060, 200});
  // This rectangle is measured from the pivot, the middle of the bottom edge: 520 to each side and
  // 200 up.
  ExpectRect(bar.GetComponent<RectTransform>()->rect(), {-520, 0}, {520, 200});

  engine().SetScreenSize(540, 960);  // everything halves
  ExpectRect(bar.GetComponent<RectTransform>()->screenRect(), {10, 0}, {530, 100});
  ExpectRect(corner.GetComponent<RectTransform>()->screenRect(), {480, 50}, {530, 100});

  engine().SetScreenSize(1920, 1080);  // landscape: 3413 x 1920 units at 0.5625
  // The margin is 20 x 0.5625 = 11.25 pixels, and the height 200 x 0.5625 = 112.5.
  ExpectRect(bar.GetComponent<RectTransform>()->screenRect(), {11.25f, 0}, {1908.75f, 112.5f});
}

TEST_F(CanvasLayoutTest, LocalPositionRotationAndScaleMoveAboutThePivot) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = MakeRect(canvas, "Panel", {0, 0}, {200, 100});
  RectTransform& rt = *panel.GetComponent<RectTransform>();
  // Moves the centre to (640, 910), and half the size is (100, 50). The pivot is the centre, so
  // the later scale and rotation keep that point fixed.
  panel.transform().SetLocalPosition({100, -50, 0});
  EXPECT_EQ(rt.anchoredPosition(), Vec2(100, -50));
  ExpectRect(rt.screenRect(), {540, 860}, {740, 960});
  panel.transform().SetLocalScale({2, 2, 1});
  ExpectRect(rt.screenRect(), {440, 810}, {840, 1010});
  // Scale goes back to 1 so that the turn is checked alone: 90 degrees swaps width and height to
  // 100 x 200.
  panel.transform().SetLocalScale({1, 1, 1});
  panel.transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(rt.screenRect(), {590, 810}, {690, 1010});
  // A child rides along with its parent's pose.
  panel.transform().SetLocalEulerAngles({0, 0, 0});
  GameObject& child = MakeRect(panel, "Child", {10, 0}, {20, 20});
  // The child's centre is the parent's (640, 910) plus 10 in x.
  ExpectRect(child.GetComponent<RectTransform>()->screenRect(), {640, 900}, {660, 920});
}

TEST_F(CanvasLayoutTest, ATweenOfTheLocalPositionSlidesAPanel) {
  GameObject& canvas = MakeCanvas();
  GameObject& gallery = MakeRect(canvas, "Gallery", {0, -3254}, {1080, 1920});
  RectTransform& rt = *gallery.GetComponent<RectTransform>();
  Tweens::LocalMove(gallery.transform(), {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
  // Half of the tween's time, so a linear move is halfway: -3254 / 2 = -1627. The tolerance of 40
  // allows for frame timing, about 6 ms at 6508 units per second.
  engine().RunFor(0.25);
  EXPECT_NEAR(rt.screenRect().min.y, -1627, 40);
  // Brings the total to 0.55 s, past the end at 0.5 s, so the panel must rest exactly at its
  // target.
  engine().RunFor(0.3);
  ExpectRect(rt.screenRect(), {0, 0}, {1080, 1920});
}

TEST_F(CanvasLayoutTest, ObjectsWithoutARectStretchOverTheirParent) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = MakeRect(canvas, "Panel", {0, 0}, {300, 300});
  GameObject& group = panel.CreateChild("Group");  // no RectTransform
  GameObject& leaf = group.CreateChild("Leaf");
  // Stretched over its parent, the group, which itself counts as large as the panel: 300 units
  // about (540, 960).
  leaf.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  ExpectRect(leaf.GetComponent<RectTransform>()->screenRect(), {390, 810}, {690, 1110});
}

TEST_F(CanvasLayoutTest, NestedCanvasesBelongToTheOuterOne) {
  GameObject& outer = MakeCanvas("Outer");
  GameObject& inner = MakeRect(outer, "Inner", {100, 0}, {200, 200});
  inner.AddComponent<Canvas>();
  GameObject& box = MakeRect(inner, "Box", {0, 0}, {50, 50});
  // The inner canvas keeps its place in the outer one: its centre is (640, 960), and the box
  // reaches 25 to each side.
  ExpectRect(box.GetComponent<RectTransform>()->screenRect(), {615, 935}, {665, 985});
  EXPECT_EQ(engine().Service<UiService>().Canvases(),
            std::vector<Canvas*>{outer.GetComponent<Canvas>()});
}

TEST_F(CanvasLayoutTest, CanvasesDrawBySortingOrderThenHierarchy) {
  GameObject& a = MakeCanvas("A");
  GameObject& b = MakeCanvas("B");
  GameObject& holder = engine().CreateGameObject("Holder");
  GameObject& c = holder.CreateChild("C");
  c.AddComponent<Canvas>();
  UiService& ui = engine().Service<UiService>();
  auto* ca = a.GetComponent<Canvas>();
  auto* cb = b.GetComponent<Canvas>();
  auto* cc = c.GetComponent<Canvas>();
  // With equal sorting orders the hierarchy decides; C comes last because its root, Holder, was
  // created last.
  EXPECT_EQ(ui.Canvases(), (std::vector<Canvas*>{ca, cb, cc}));
  ca->sortingOrder = 5;
  EXPECT_EQ(ui.Canvases(), (std::vector<Canvas*>{cb, cc, ca}));
  // An inactive canvas leaves the list, and so does a destroyed one below, both without a frame in
  // between.
  b.SetActive(false);
  EXPECT_EQ(ui.Canvases(), (std::vector<Canvas*>{cc, ca}));
  Destroy(c);
  EXPECT_EQ(ui.Canvases(), (std::vector<Canvas*>{ca}));
}

TEST_F(CanvasLayoutTest, ALaterCanvasIsOnTopForHits) {
  GameObject& back = MakeCanvas("Back");
  MakeRect(back, "Under", {0, 0}, {400, 400}).AddComponent<Image>();
  GameObject& front = MakeCanvas("Front");
  GameObject& over = MakeRect(front, "Over", {0, 0}, {100, 100});
  over.AddComponent<Image>();
  EXPECT_EQ(EventSystem::current().RaycastAt({540, 960}), &over);
  // This point is right of Over, which ends at x 590, but still within Under, which ends at x 740.
  EXPECT_EQ(EventSystem::current().RaycastAt({700, 960})->name, "Under");
  // A lower sorting order outweighs the later place in the hierarchy, so the front canvas now lies
  // beneath.
  front.GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(EventSystem::current().RaycastAt({540, 960})->name, "Under");
}

}  // namespace
}  // namespace gp::testing
