/*
 * Builds a masked scroll view holding a grid of cells in a running engine, then checks where the
 * cells land on screen and how dragging, the wheel and changes of content move them. MakeView
 * wires the tree and steps one frame; tests then change the grid or the scroll position, step
 * again and read the cells' screen rectangles. Positions are written in canvas units and turned
 * into pixels by Screen. The last test calls ClipToScreenRect directly, with no engine, to check
 * how a mesh is cut at a clip rectangle.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_clip.h"
#include "ui_fixture.h"

namespace gp::testing {
namespace {

// The screen is 1080 x 1920 and the canvas one unit per pixel: canvas (0, 0) is the
// screen's centre, pixel (540, 960).
Vec2 Screen(Vec2 canvas) {
  return canvas + Vec2(540, 960);
}

class ScrollViewTest : public UiTest {
 protected:
  // A 900 x 1200 view at the canvas centre with a grid of `count` 280 x 480 cells.
  void MakeView(int count) {
    GameObject& canvas = MakeCanvas();
    view_ = &MakeRect(canvas, "View", {0, 0}, {900, 1200});
    view_->AddComponent<Image>().color = {1, 1, 1, 0};
    view_->AddComponent<RectMask2D>();
    scroll_ = &view_->AddComponent<ScrollRect>();
    content_ = &view_->CreateChild("Content");
    auto& rt = content_->AddComponent<RectTransform>();
    // Anchored along the view's top edge with the pivot at its own top: the width follows the view
    // (900) and extra height grows downwards. The height set here is zero; the grid supplies the
    // real one.
    rt.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
    grid_ = &content_->AddComponent<GridLayoutGroup>();
    grid_->cellSize = {280, 480};
    grid_->spacing = {20, 20};
    // The two tens are the space above the first row and below the last; the sides get none.
    grid_->padding = {0, 0, 10, 10};
    scroll_->content = Ref<RectTransform>(&rt);
    for (int i = 0; i < count; ++i)
      AddCell();
    // The cells need a frame to be laid out before a test reads their rectangles.
    engine().Step();
  }

  GameObject& AddCell() {
    GameObject& cell =
        content_->CreateChild("Cell" + std::to_string(content_->transform().childCount()));
    cell.AddComponent<RectTransform>();
    cell.AddComponent<Image>();
    return cell;
  }

  UiRect CellOnScreen(int i) {
    return content_->transform()
        .GetChild(i)
        .gameObject()
        .GetComponent<RectTransform>()
        ->screenRect();
  }

  GameObject* view_ = nullptr;
  GameObject* content_ = nullptr;
  ScrollRect* scroll_ = nullptr;
  GridLayoutGroup* grid_ = nullptr;
};

TEST_F(ScrollViewTest, CellsFillRowsFromTheTopLeftCentredAcrossTheWidth) {
  MakeView(5);
  // Three 280-wide columns with 20 between them take 880 of 900: 10 on each side.
  const float top = 600 - 10;
  // The view's left edge is at -450, so the columns start at -440 and then every 280 + 20 = 300
  // units: -140 and 160. The second row lies 480 + 20 = 500 lower.
  const struct {
    int cell;
    float left, topEdge;
  } expected[] = {
      {0, -440, top}, {1, -140, top}, {2, 160, top}, {3, -440, top - 500}, {4, -140, top - 500}};
  for (const auto& e : expected) {
    const UiRect r = CellOnScreen(e.cell);
    EXPECT_NEAR(r.min.x, Screen({e.left, 0}).x, 0.01f) << e.cell;
    EXPECT_NEAR(r.max.y, Screen({0, e.topEdge}).y, 0.01f) << e.cell;
    EXPECT_NEAR(r.size().x, 280, 0.01f);
    EXPECT_NEAR(r.size().y, 480, 0.01f);
  }
  // Two rows: 10 + 480 + 20 + 480 + 10.
  EXPECT_NEAR(content_->GetComponent<RectTransform>()->rect().size().y, 1000, 0.01f);
}

TEST_F(ScrollViewTest, CellsLaidOutAgainWhereTheyAreDoNotMove) {
  MakeView(5);
  // Lets the first layout settle, so that the counter read next no longer moves because of it.
  engine().RunFrames(2);
  // The grid places its cells every frame; where they are already is no move.
  const std::uint64_t changes = engine().ChangeCounter();
  engine().RunFrames(10);
  EXPECT_EQ(engine().ChangeCounter(), changes);
  EXPECT_EQ(engine().SecondsUntilDue(), Engine::kNothingDue);
  const Vec2 second = CellOnScreen(1).min;
  // Three columns would now need 3 * 280 + 2 * 40 = 920 of 900, so two remain, 600 wide from -300,
  // and the second cell moves from -140 to 20. The drop to two columns matters: the middle one of
  // three centred columns would stay at -140 whatever the spacing.
  grid_->spacing = {40, 20};
  engine().Step();
  EXPECT_NE(engine().ChangeCounter(), changes);
  EXPECT_NE(CellOnScreen(1).min, second);
}

TEST_F(ScrollViewTest, AFixedColumnCountAndInactiveChildren) {
  MakeView(4);
  grid_->constraintCount = 2;
  content_->transform().GetChild(1).gameObject().SetActive(false);
  engine().Step();
  // Two columns take 580, from -290 to 290, so the second starts at -290 + 300 = 10. The inactive
  // child 1 uses up no cell: child 2 moves into its place and child 3 opens the second row.
  EXPECT_NEAR(CellOnScreen(2).min.x, Screen({10, 0}).x, 0.01f) << "takes the second cell";
  EXPECT_NEAR(CellOnScreen(3).min.x, Screen({-290, 0}).x, 0.01f);
  EXPECT_NEAR(CellOnScreen(3).max.y, Screen({0, 590 - 500}).y, 0.01f);
  // The fixed count wins even where the width has no room for one cell.
  EXPECT_EQ(grid_->ColumnsFor(100), 2);
  grid_->constraintCount = 0;
  EXPECT_EQ(grid_->ColumnsFor(100), 1) << "at least one column";
  // An exact fit counts: 4 * 280 + 3 * 20 = 1180.
  EXPECT_EQ(grid_->ColumnsFor(1180), 4);
}

TEST_F(ScrollViewTest, ADragScrollsTheContentBetweenItsEnds) {
  MakeView(9);  // three rows: 10 + 3 * 480 + 2 * 20 + 10 = 1500, 300 more than the view
  EXPECT_NEAR(scroll_->MaxScroll(), 300, 0.01f);
  const float firstTop = CellOnScreen(0).max.y;
  pointer().Press(Screen({0, -200}));
  // The pointer moves up by 120, and the scroll position grows by the same amount as the content
  // rises.
  pointer().DragTo(Screen({0, -80}), 4);
  EXPECT_NEAR(scroll_->scrollPosition(), 120, 0.01f);
  engine().Step();
  EXPECT_NEAR(CellOnScreen(0).max.y, firstTop + 120, 0.01f) << "the content follows the finger";
  // This is 700 above the press, far more than the 300 there is to scroll.
  pointer().DragTo(Screen({0, 500}), 4);
  EXPECT_NEAR(scroll_->scrollPosition(), 300, 0.01f) << "not beyond the bottom";
  pointer().DragTo(Screen({0, -500}), 4);
  EXPECT_NEAR(scroll_->scrollPosition(), 0, 0.01f) << "not beyond the top";
  pointer().Release();
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotMove) {
  MakeView(3);
  // One row is 10 + 480 + 10 = 500 high in a view of 1200, and the range is then 0, not negative.
  EXPECT_EQ(scroll_->MaxScroll(), 0);
  pointer().Press(Screen({0, 0}));
  pointer().DragTo(Screen({0, 300}), 3);
  pointer().Release();
  EXPECT_EQ(scroll_->scrollPosition(), 0);
}

TEST_F(ScrollViewTest, TheWheelScrollsOverTheViewOnly) {
  MakeView(9);
  // One notch is worth 120 units, and a negative delta moves towards the end of the content.
  pointer().Wheel(-1, Screen({0, 0}));
  EXPECT_NEAR(scroll_->scrollPosition(), 120, 0.01f);
  pointer().Wheel(-1, Screen({0, 800}));  // above the view
  EXPECT_NEAR(scroll_->scrollPosition(), 120, 0.01f);
  // Three notches back would be 360 from a position of 120, so the scroll stops at 0.
  pointer().Wheel(3, Screen({0, 0}));
  EXPECT_EQ(scroll_->scrollPosition(), 0);
}

TEST_F(ScrollViewTest, ContentOutsideTheMaskTakesNoHits) {
  MakeView(9);
  auto& events = engine().Service<InputService>().eventSystem();
  // The third row reaches 300 below the view's bottom edge (at -600).
  const Vec2 belowView = Screen({-300, -700});
  GameObject* hit = events.RaycastAt(belowView);
  EXPECT_EQ(hit, nullptr);
  scroll_->SetScrollPosition(300);
  engine().Step();
  // Scrolled by 300, the third row spans -110 to -590, which brings cell 6 under this point. The
  // first row now spans 890 to 410, so the point at 650 is inside cell 0 but above the view's top
  // edge at 600.
  EXPECT_EQ(events.RaycastAt(Screen({-300, -500})),
            &content_->transform().GetChild(6).gameObject());
  EXPECT_EQ(events.RaycastAt(Screen({-300, 650})), nullptr)
      << "the first row is above the view now";
}

TEST_F(ScrollViewTest, AShrinkingContentPullsTheScrollBackInRange) {
  MakeView(9);
  scroll_->SetScrollPosition(300);
  // Going from the last index down keeps the remaining indices valid whether or not a destroyed
  // child leaves its parent at once. Three cells stay, one row that fits the view, so the old
  // position of 300 is out of range.
  for (int i = 8; i >= 3; --i)
    Destroy(content_->transform().GetChild(i).gameObject());
  engine().RunFrames(3);
  EXPECT_EQ(scroll_->scrollPosition(), 0);
}

TEST(UiClipTest, AQuadHalfOutsideIsCutWithItsTextureCoordinates) {
  const Mesh quad = Mesh::Quad();  // -0.5 .. 0.5, uv 0 .. 1
  // The scale applies before the translation: x = -0.5 becomes -50 and then 50.
  const Mat4 toScreen =
      glm::scale(glm::translate(Mat4(1.0f), Vec3(100, 100, 0)), Vec3(100, 100, 1));
  // The quad covers 50..150 on both axes; the clip keeps x 100..200.
  const ClippedMesh cut = ClipToScreenRect(quad, toScreen, {{100, 0}, {200, 200}});
  ASSERT_EQ(cut.outcome, ClipOutcome::Cut);
  float minX = 1e9f, minU = 1e9f, area = 0;
  const auto& p = cut.mesh->Positions();
  for (std::size_t i = 0; i < p.size(); ++i) {
    // The cut mesh is in screen pixels, not in the quad's own units, which is why the smallest x
    // is expected at 100. That is halfway from 50 to 150, so the texture coordinate there is 0.5.
    minX = std::min(minX, p[i].x);
    minU = std::min(minU, cut.mesh->Uvs()[i].x);
  }
  const auto& idx = cut.mesh->Indices();
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    const Vec3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
    // The absolute value makes the winding of the triangles irrelevant. A sum of 50 * 100 means
    // that the kept half is covered without gaps or overlaps.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  EXPECT_NEAR(minX, 100, 1e-3f);
  EXPECT_NEAR(minU, 0.5f, 1e-5f);
  EXPECT_NEAR(area, 50 * 100, 1e-2f);

  EXPECT_EQ(ClipToScreenRect(quad, toScreen, {{0, 0}, {200, 200}}).outcome, ClipOutcome::Inside);
  EXPECT_EQ(ClipToScreenRect(quad, toScreen, {{151, 0}, {200, 200}}).outcome, ClipOutcome::Outside);
  EXPECT_EQ(ClipToScreenRect(quad, toScreen, {{120, 0}, {110, 200}}).outcome, ClipOutcome::Outside)
      << "an empty clip shows nothing";
}

}  // namespace
}  // namespace gp::testing
