// A board being painted, drawn headless at 540 x 960: the first colours finished (their
// palette buttons marked), gems of the next colour landing. The picture shows tinted
// gems and finished buttons; with GEMPAINT_PAINTING_SCREENSHOT set, it is also written
// to that path (docs/screenshot-painting.png is made this way).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/render_service.h"
#include "play_fixture.h"

namespace gp::testing {
namespace {

class PaintingScreenshotTest : public PlayTest {
 protected:
  EngineConfig MakeConfig() override {
    EngineConfig config = PlayTest::MakeConfig();
    config.screenWidth = 540;
    config.screenHeight = 960;
    return config;
  }
};

TEST_F(PaintingScreenshotTest, ABoardBeingPaintedShowsTintedGemsAndFinishedButtons) {
  RenderService& render =
      RenderService::Configure(engine(), DisplaySettings{DisplayKind::Headless});
  ASSERT_TRUE(render.OpenDisplay());
  GameObject* heart = engine().Service<TemplateLibrary>().Get("boards/heart");
  ASSERT_NE(heart, nullptr);
  StartBoardFrom(*heart);
  BuildPalette();
  camera->orthographicSize = 14;
  // Colour 3 and colour 1 are painted whole, then part of colour 2, each picked on the
  // palette.
  auto pick = [&](std::size_t group) {
    engine().Step();
    pointer().Click(ui->SelectionBtns[group]->GetComponent<RectTransform>()->screenRect().center());
    ASSERT_EQ(game->CurrColorNum, static_cast<int>(group));
  };
  pick(3);
  auto paint = [&](std::size_t group, std::size_t limit) {
    std::size_t placed = 0;
    for (const Ref<GameObject>& block : board->blockData[group].Block) {
      if (placed++ == limit) break;
      if (block->GetComponent<PerBlockData>()->isPlayed) continue;
      pointer().Press(ScreenOf(block->transform().position()));
      pointer().Release();
    }
  };
  paint(3, 1000);
  pick(1);
  paint(1, 1000);
  pick(2);
  paint(2, 40);
  ASSERT_TRUE(Button(3).Done->activeSelf());
  ASSERT_TRUE(Button(1).Done->activeSelf());
  engine().RunFor(1);  // the placement effects fade
  std::shared_ptr<Texture> screen = ReadScreen();
  ASSERT_TRUE(screen);
  // Gems of colour 1 (dark red) show on the board.
  const Rgba8 dark = ToRgba8(board->blockData[1].OriginolColor);
  int gemPixels = 0;
  for (int y = screen->Height() / 4; y < screen->Height(); ++y) {
    for (int x = 0; x < screen->Width(); ++x) {
      const Rgba8 p = screen->GetPixel32(x, y);
      gemPixels += std::abs(p.r - dark.r) < 60 && p.g < 80 && p.b < 90 && p.r > 40 ? 1 : 0;
    }
  }
  EXPECT_GT(gemPixels, 200);
  if (const char* out = std::getenv("GEMPAINT_PAINTING_SCREENSHOT"); out && *out) {
    EXPECT_TRUE(SavePngFile(out, *screen).Ok());
  }
}

}  // namespace
}  // namespace gp::testing
