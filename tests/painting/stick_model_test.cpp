// The sticks as a player sees them: the pen drawn from the stick models, its gem in the
// selected colour, held straight above the placing tip and over everything the board
// draws, following the finger without changing where gems land.
#include <gtest/gtest.h>

#include <cstdlib>

#include "painting/board_tool/stick_content.h"
#include "painting/stick_dimonds.h"
#include "platform/render/render_service.h"
#include "play_fixture.h"

namespace gp::testing {
namespace {

// Top row: red, red, red, green, red, red; bottom row: blue, red, blue, red, green, green.
const PixelRows kRows = {{kRed, kRed, kRed, kGreen, kRed, kRed},
                         {kBlue, kRed, kBlue, kRed, kGreen, kGreen}};

GameObject& PenOf(GameObject& stick) {
  Transform* pen = stick.transform().Find("Pen");
  EXPECT_NE(pen, nullptr) << stick.name << " has no pen";
  return pen ? pen->gameObject() : stick;
}

// The shown gem visual of a stick, or nullptr.
GameObject* ShownGem(GameObject& stick) {
  for (const Ref<GameObject>& visual : stick.GetComponent<StickDimonds>()->Dimonds) {
    if (visual && visual->activeSelf()) return visual.Get();
  }
  return nullptr;
}

// The highest world point that anything under root can draw, hidden objects included
// (the gems that land later, the markers and labels).
float HighestDrawn(GameObject& root, const GameObject& skip) {
  float top = -1e9f;
  if (&root == &skip) return top;
  const Mat4& model = root.transform().localToWorldMatrix();
  for (auto* renderer : root.GetComponents<MeshRenderer>()) {
    if (!renderer->mesh) continue;
    const Mesh& mesh = renderer->mesh->mesh();
    for (int i = 0; i < 8; ++i) {
      const Vec3 low = mesh.BoundsMin(), high = mesh.BoundsMax();
      const Vec3 corner((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                        (i & 4) ? high.z : low.z);
      top = std::max(top, Vec3(model * Vec4(corner, 1)).y);
    }
  }
  if (root.GetComponent<SpriteRenderer>() || root.GetComponent<TextLabel>())
    top = std::max(top, root.transform().position().y);
  for (int i = 0; i < root.transform().childCount(); ++i)
    top = std::max(top, HighestDrawn(root.transform().GetChild(i).gameObject(), skip));
  return top;
}

// The lowest world point of the pen's meshes.
float LowestOfPen(GameObject& pen) {
  float bottom = 1e9f;
  std::vector<MeshRenderer*> renderers;
  pen.GetComponentsInChildren(renderers, true);
  for (auto* renderer : renderers) {
    const Mat4& model = renderer->transform().localToWorldMatrix();
    const Mesh& mesh = renderer->mesh->mesh();
    for (int i = 0; i < 8; ++i) {
      const Vec3 low = mesh.BoundsMin(), high = mesh.BoundsMax();
      const Vec3 corner((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                        (i & 4) ? high.z : low.z);
      bottom = std::min(bottom, Vec3(model * Vec4(corner, 1)).y);
    }
  }
  return bottom;
}

class StickModelTest : public PlayTest {
 protected:
  GameObject& Stick(std::size_t k) const { return *board->Sticks.at(k); }
  Vec3 TipOf(GameObject& stick) const { return stick.transform().Find("Tip")->position(); }
  static const GameObject& SticksOf(GameObject& stick) {
    return stick.transform().parent()->gameObject();
  }
  // The work view's camera: high above the board, zoomed in as a player paints.
  void ViewAtTheGamesSize() {
    camera->transform().SetPosition(Vec3(0, 400, 0));
    camera->farClipPlane = 800;
    camera->orthographicSize = 85;
  }
};

TEST_F(StickModelTest, EachStickDrawsItsPenAndGemsFromItsModel) {
  EXPECT_EQ(content.problems, "");
  StartBoard(kRows);
  const struct {
    std::size_t stick;
    std::string_view model;
    std::size_t parts;  // pen parts besides the gems
  } cases[] = {{0, board::kSingleStickModel, 4}, {1, board::kTripleStickModel, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    GameObject& pen = PenOf(Stick(c.stick));
    std::size_t parts = 0;
    for (int i = 0; i < pen.transform().childCount(); ++i) {
      auto* renderer = pen.transform().GetChild(i).gameObject().GetComponent<MeshRenderer>();
      if (!renderer) continue;
      ++parts;
      EXPECT_EQ(renderer->mesh.value()->sourcePath.rfind(std::string(c.model) + "#", 0), 0u);
      EXPECT_GT(renderer->mesh.value()->mesh().Indices().size(), 0u);
    }
    EXPECT_EQ(parts, c.parts);
    const auto& visuals = Stick(c.stick).GetComponent<StickDimonds>()->Dimonds;
    ASSERT_EQ(visuals.size(), static_cast<std::size_t>(board::kStickGemVisuals));
    for (const Ref<GameObject>& visual : visuals) {
      EXPECT_TRUE(visual->transform().IsChildOf(pen.transform()));
      EXPECT_EQ(visual->GetComponent<MeshRenderer>()->mesh.value()->sourcePath.rfind(
                    std::string(c.model) + "#Gem", 0),
                0u);
    }
    // Drawing only: nothing of the pen collides.
    std::vector<Collider*> colliders;
    pen.GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());
  }
}

TEST_F(StickModelTest, ThePensGemTakesTheSelectedColourOnBothSticks) {
  StartBoard(kRows);
  BuildPalette();
  for (std::int32_t group : {1, 2, 0}) {
    ui->enableItems(group);
    GameObject* gem = ShownGem(Stick(0));
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(
        gem, Stick(0).GetComponent<StickDimonds>()->Dimonds[static_cast<std::size_t>(group)].Get());
    EXPECT_EQ(gem->GetComponent<MeshRenderer>()->material().color.value(),
              board->blockData[static_cast<std::size_t>(group)].OriginolColor);
  }
  ui->enableItems(2);
  player->StickSelection(1);
  GameObject* gems = ShownGem(Stick(1));
  ASSERT_NE(gems, nullptr);
  EXPECT_EQ(gems->GetComponent<MeshRenderer>()->material().color.value(),
            board->blockData[2].OriginolColor);
  // Each visual tints its own material: the other stick's gem keeps its colour.
  ui->enableItems(1);
  EXPECT_EQ(ShownGem(Stick(1))->GetComponent<MeshRenderer>()->material().color.value(),
            board->blockData[1].OriginolColor);
}

// The pen follows the finger: on every frame of a drag its tip stays straight above the
// placing tip, at a fixed offset on the screen from the finger, and above everything the
// board draws; the gems land as they would without it. Parameter: the three-gem stick.
class StickFollowTest : public StickModelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StickFollowTest, TheDrawnPenFollowsTheFingerAboveTheTipAndOverTheBoard) {
  const bool triple = GetParam();
  StartBoard(kRows);
  BuildPalette();
  if (triple) player->StickSelection(1);
  ui->enableItems(0);
  GameObject& stick = Stick(triple ? 1 : 0);
  GameObject& pen = PenOf(stick);
  const float boardTop = HighestDrawn(board->gameObject(), SticksOf(stick));
  pointer().Press(ScreenOfCube(1));
  pointer().DragTo(ScreenOfCube(2), 3);
  const Vec2 onScreen = ScreenOf(pen.transform().position()) - pointer().PositionOf();
  // Over red and green cubes and onto the picture where a cube is inert: the stick rises
  // and falls with the surface under the finger; the pen stays over the board.
  for (std::size_t cube : {3u, 4u, 10u, 9u, 8u, 7u}) {
    pointer().DragTo(ScreenOfCube(cube), 3);
    const Vec3 at = pen.transform().position();
    const Vec3 tip = TipOf(stick);
    EXPECT_NEAR(at.x, tip.x, 1e-4f);
    EXPECT_NEAR(at.z, tip.z, 1e-4f);
    EXPECT_LT(glm::distance(ScreenOf(at) - pointer().PositionOf(), onScreen), 0.5f);
    EXPECT_GT(LowestOfPen(pen), boardTop + 0.05f);
  }
  pointer().Release();
  EXPECT_TRUE(Block(1).isPlayed);
  EXPECT_FALSE(Block(3).isPlayed);  // green: not the selected colour
  EXPECT_FALSE(Block(8).isPlayed);  // blue
}

INSTANTIATE_TEST_SUITE_P(BothSticks, StickFollowTest, ::testing::Bool());

// The pen stays over a phone-case board and over a prepared board at the game's size,
// with the finger on the picture (the lowest the pen driver ever holds a stick).
// Parameter: the phone-case board.
class StickHeightTest : public StickModelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StickHeightTest, ThePenIsHeldOverEverythingTheBoardDraws) {
  if (GetParam()) {
    StartBoard(kRows, true);
  } else {
    GameObject* art = engine().Service<TemplateLibrary>().Get("gemarts/heart");
    ASSERT_NE(art, nullptr);
    StartBoardFrom(*art);
    ViewAtTheGamesSize();
  }
  BuildPalette();
  for (std::int32_t k : {0, 1}) {
    player->StickSelection(k);
    GameObject& stick = Stick(static_cast<std::size_t>(k));
    const float boardTop = HighestDrawn(board->gameObject(), SticksOf(stick));
    // No colour is selected yet: every cube is inert and the ray meets the picture.
    pointer().Press(ScreenOfCube(0));
    EXPECT_GT(LowestOfPen(PenOf(stick)), boardTop);
    pointer().Release();
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneCaseAndGemArt, StickHeightTest, ::testing::Bool());

// Drawn headless at the game's size: the pen's gem (or each of the three) shows in the
// selected colour over blocks of another colour. With GEMPAINT_STICK_SCREENSHOT set, the
// one-gem stick's picture is also written to that path. Parameter: the three-gem stick.
class StickPictureTest : public StickModelTest, public ::testing::WithParamInterface<bool> {
 protected:
  EngineConfig MakeConfig() override {
    EngineConfig config = StickModelTest::MakeConfig();
    config.screenWidth = 540;
    config.screenHeight = 960;
    return config;
  }
};

TEST_P(StickPictureTest, TheGemsAtThePensTipShowTheSelectedColourMidDrag) {
  const bool triple = GetParam();
  RenderService& render =
      RenderService::Configure(engine(), DisplaySettings{DisplayKind::Headless});
  ASSERT_TRUE(render.OpenDisplay());
  GameObject* art = engine().Service<TemplateLibrary>().Get("gemarts/heart");
  ASSERT_NE(art, nullptr);
  StartBoardFrom(*art);
  ViewAtTheGamesSize();
  BuildPalette();
  if (triple) player->StickSelection(1);
  ui->enableItems(1);  // the dark red outline
  // A drag over the white background in the board's second row from the bottom.
  pointer().Press(ScreenOfCube(16 * 14 + 3));
  pointer().DragTo(ScreenOfCube(16 * 14 + 7), 4);
  GameObject* gem = ShownGem(Stick(triple ? 1 : 0));
  ASSERT_NE(gem, nullptr);
  std::shared_ptr<Texture> screen = ReadScreen();
  ASSERT_TRUE(screen);
  if (const char* out = std::getenv("GEMPAINT_STICK_SCREENSHOT"); out && *out && !triple) {
    EXPECT_TRUE(SavePngFile(out, *screen).Ok());
  }
  const Rgba8 dark = ToRgba8(board->blockData[1].OriginolColor);
  const Mat4& model = gem->transform().localToWorldMatrix();
  for (float side : triple ? std::vector<float>{-1, 0, 1} : std::vector<float>{0}) {
    SCOPED_TRACE(side);
    const Vec2 at = ScreenOf(Vec3(model * Vec4(side * board::kThreeGemSpacing, 0, 0, 1)));
    int gemPixels = 0;
    for (int y = static_cast<int>(at.y) - 10; y <= static_cast<int>(at.y) + 10; ++y) {
      for (int x = static_cast<int>(at.x) - 10; x <= static_cast<int>(at.x) + 10; ++x) {
        const Rgba8 p = screen->GetPixel32(x, y);
        gemPixels += std::abs(p.r - dark.r) < 70 && p.g < 90 && p.b < 100 ? 1 : 0;
      }
    }
    EXPECT_GT(gemPixels, 150);  // of 441
  }
  pointer().Release();
}

INSTANTIATE_TEST_SUITE_P(BothSticks, StickPictureTest, ::testing::Bool());

}  // namespace
}  // namespace gp::testing
