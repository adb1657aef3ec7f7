// Merging many small see-through items and labels into a few meshes: what is merged,
// in which order, and that the merged frame looks like the unmerged one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/quad_batcher.h"
#include "scene_render_fixture.h"

namespace gp::testing {
namespace {

// Runs hand-made item lists through a QuadBatcher and checks the list, counters and mesh that come
// out, then compares rendered frames with merging on and off. The batcher tests build items that
// share one quad and hand them to Merge with one fixed view; Merge edits the list in place, so a
// test that needs a second frame builds a fresh list. The fixture at the end sets up a scene once
// and draws it under both settings, so that only the merging differs between the two pictures.
const Mesh& Quad() {
  static const Mesh quad = Mesh::Quad();
  return quad;
}

// With the defaults, two items differ in position alone and so fall into one group; tests break a
// group by changing one other property. The pixel is static so that its address stays valid after
// the function returns.
DrawItem SpriteItem(Vec3 at, Color tint = Color{0, 1, 0, 1}, std::uint64_t texture = 7) {
  static const std::uint8_t pixel[4] = {255, 255, 255, 255};
  DrawItem item;
  item.mesh = &Quad();
  item.model = glm::translate(Mat4(1.0f), at);
  item.tint = tint;
  item.texture = TextureRef{texture, 1, 1, 1, pixel};
  item.transparent = true;
  return item;
}

const Mat4 kView = ViewFromPose(Vec3(0, 0, -10), Quat(1, 0, 0, 0));

TEST(QuadBatcherTest, MergesAGroupIntoOneMeshBackToFront) {
  QuadBatcher batcher(4);
  std::vector<DrawItem> items;
  // The depths alternate: x = 1 and 3 lie at z = 1, 11 units from the eye, and x = 0, 2 and 4 at z
  // = 0, 10 units away. List order and depth order therefore differ.
  for (int i = 0; i < 5; ++i)
    items.push_back(SpriteItem(Vec3(i, 0, static_cast<float>(i % 2))));
  const Mesh cube = Mesh::Cube();
  DrawItem opaque{&cube, Mat4(1.0f), Color::White()};
  // Splits the sprites into two and three, so merging has to reach across an item that stays.
  items.insert(items.begin() + 2, opaque);
  batcher.Merge(kView, items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].mesh, &cube);  // untouched, in its place
  const DrawItem& merged = items[1];
  EXPECT_EQ(batcher.MergedGroups(), 1u);
  EXPECT_EQ(batcher.MergedItems(), 5u);
  EXPECT_TRUE(merged.transparent);
  EXPECT_EQ(merged.tint, (Color{0, 1, 0, 1}));
  EXPECT_EQ(merged.texture.id, 7u);
  ASSERT_EQ(merged.mesh->Positions().size(), 20u);
  ASSERT_EQ(merged.mesh->Indices().size(), 30u);
  // Anchored at the farthest member (z = 1, the first of them: x = 1); the far ones
  // (x = 1, 3) come first, then the near ones in list order.
  EXPECT_EQ(Vec3(merged.model[3]), Vec3(1, 0, 1));
  const float expectedX[] = {1, 3, 0, 2, 4};
  for (int q = 0; q < 5; ++q) {
    Vec3 centre(0);
    for (int v = 0; v < 4; ++v)
      centre += merged.mesh->Positions()[q * 4 + v] * 0.25f;
    // Vertices are stored relative to the anchor, so the model matrix is needed to get back to
    // world positions.
    const Vec3 world = Vec3(merged.model * Vec4(centre, 1));
    EXPECT_NEAR(world.x, expectedX[q], 1e-5f) << q;
  }
}

TEST(QuadBatcherTest, OnlyUnlitSeeThroughSmallItemsOfFullGroupsAreMerged) {
  // Three is the smallest group that merges here: three equal items do, two do not.
  QuadBatcher batcher(3);
  std::vector<DrawItem> items;
  for (int i = 0; i < 3; ++i)
    items.push_back(SpriteItem(Vec3(i, 0, 0)));  // merged
  for (int i = 0; i < 2; ++i)
    items.push_back(SpriteItem(Vec3(i, 1, 0), Color{1, 0, 0, 1}));  // too few
  for (int i = 0; i < 3; ++i) {
    DrawItem lit = SpriteItem(Vec3(i, 2, 0));
    lit.shading = Shading::Lit;
    items.push_back(lit);
  }
  for (int i = 0; i < 3; ++i) {
    DrawItem opaque = SpriteItem(Vec3(i, 3, 0));
    opaque.transparent = false;
    items.push_back(opaque);
  }
  const Mesh gem = Mesh::GemRound();  // more vertices than a merged item may have
  for (int i = 0; i < 3; ++i) {
    DrawItem big = SpriteItem(Vec3(i, 4, 0));
    big.mesh = &gem;
    items.push_back(big);
  }
  // NAN is unequal even to itself, so such tints cannot match by ordinary comparison.
  for (int i = 0; i < 3; ++i)
    items.push_back(SpriteItem(Vec3(i, 5, 0), Color{NAN, 0, 0, 1}));
  for (int i = 0; i < 3; ++i) {
    DrawItem later = SpriteItem(Vec3(i, 6, 0));
    later.sortOrder = 1;  // another group
    items.push_back(later);
  }
  const std::size_t before = items.size();
  batcher.Merge(kView, items);
  EXPECT_EQ(batcher.MergedGroups(), 2u);
  // Of 20 items, the first three and the three with sortOrder 1 become one item each: 20 - 6 + 2 =
  // 16.
  EXPECT_EQ(items.size(), before - 6 + 2);
}

TEST(QuadBatcherTest, ASteadyGroupIsNotRebuiltAndAChangedOneIs) {
  QuadBatcher batcher(2);
  auto frame = [](float spacing) {
    std::vector<DrawItem> items;
    for (int i = 0; i < 4; ++i)
      items.push_back(SpriteItem(Vec3(i * spacing, 0, 0)));
    return items;
  };
  auto items = frame(1);
  batcher.Merge(kView, items);
  EXPECT_EQ(batcher.RebuiltGroups(), 1u);
  const Mesh* mesh = items.back().mesh;
  const std::uint64_t version = mesh->Version();
  // Equal contents in a new vector: reuse must not depend on the list being the same object.
  items = frame(1);
  batcher.Merge(kView, items);
  EXPECT_EQ(batcher.RebuiltGroups(), 0u);
  EXPECT_EQ(items.back().mesh, mesh);
  EXPECT_EQ(mesh->Version(), version);
  items = frame(1.5f);
  batcher.Merge(kView, items);
  EXPECT_EQ(batcher.RebuiltGroups(), 1u);
  EXPECT_GT(items.back().mesh->Version(), version);
}

// A board of markers and numbers, drawn merged and not merged.
class MergedDrawing : public SceneRenderTest {
 protected:
  static constexpr int kCells = 8;
  // Needs BuildBoard first. It does not step the engine, so successive calls show the same scene
  // state.
  std::shared_ptr<Texture> Draw(bool merge) {
    DisplaySettings settings;
    settings.mergeSmallItems = merge;
    Configure(settings);
    return render().ReadScreen();
  }
  void BuildBoard() {
    engine().SetScreenSize(kWidth * 4, kHeight * 4);
    Camera& camera = AddCamera(kCells * 0.5f * kHeight / kWidth, Color{0.9f, 0.9f, 1, 1});
    camera.cullingMask = LayerMask::kEverything;
    auto marker = std::make_shared<Sprite>();
    marker->texture = std::make_shared<Texture>(8, 8, Rgba8{255, 255, 255, 120});
    for (int i = 0; i < 8; ++i) {
      marker->texture->SetPixel32(i, 0, Rgba8{255, 255, 255, 255});
      marker->texture->SetPixel32(0, i, Rgba8{255, 255, 255, 255});
    }
    // Makes the 8-pixel marker 0.9 units wide, leaving a gap of 0.1 between cells one unit apart.
    marker->pixelsPerUnit = 8 / 0.9f;
    for (int row = 0; row < kCells; ++row) {
      for (int column = 0; column < kCells; ++column) {
        GameObject& cell = engine().CreateGameObject("Cell");
        cell.transform().SetPosition(Vec3(column - kCells / 2 + 0.5f, row - kCells / 2 + 0.5f, 0));
        auto& sprite = cell.AddComponent<SpriteRenderer>();
        sprite.sprite = marker;
        // Two tints give two marker groups: 16 in the lower two rows, 48 above.
        sprite.color = row < 2 ? Color{1, 0.5f, 0, 1} : Color{0, 1, 0, 1};
        GameObject& number = cell.CreateChild("Number");
        number.SetLayer(LayerMask::kWater);
        number.transform().SetLocalPosition(Vec3(0, 0, -0.01f));
        auto& label = number.AddComponent<TextLabel>();
        // Yields 0 to 11, so labels have one or two glyphs: row 1, column 2 gives 13 % 12 = 1, and
        // row 7, column 7 gives 70 % 12 = 10.
        label.text = std::to_string((row * 7 + column * 3) % 12);
        label.fontSize = 0.45f;
      }
    }
    engine().Step();
  }
};

TEST_F(MergedDrawing, LooksLikeTheFrameDrawnItemByItem) {
  BuildBoard();
  const auto plain = Draw(false);
  const auto merged = Draw(true);
  ASSERT_EQ(plain->Width(), merged->Width());
  int different = 0;
  for (int y = 0; y < plain->Height(); ++y) {
    for (int x = 0; x < plain->Width(); ++x)
      different += Near(plain->GetPixel32(x, y), merged->GetPixel32(x, y), 24) ? 0 : 1;
  }
  // Glyph edges may be filtered a little differently; nothing else changes.
  EXPECT_LT(different, plain->Width() * plain->Height() / 200) << different;
  // Two blank frames would also match, so this proves that text was drawn. The background and the
  // full marker colours sum to more than 200, which leaves the dark glyphs to count.
  EXPECT_GT(CountPixels(*merged, [](Rgba8 p) { return p.r + p.g + p.b < 200; }), 100);  // numbers
}

}  // namespace
}  // namespace gp::testing
