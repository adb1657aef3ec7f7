/*
 * Draws a board file into a PNG through RevealPreview and checks the result by its exit code,
 * image size and pixel colours. The second case hands it JSON that is no board and expects code 1,
 * a single line of error text and no output file. Both write only into a TempDir.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/common/board_preview.h"
#include "platform/files.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

TEST(BoardPreviewTest, DrawsTheRevealedBoardIntoAPng) {
  TempDir dir;
  app::PreviewRequest request;
  request.board = std::string(GEMPAINT_CONTENT_DIR) + "/boards/heart.board";
  request.output = dir.path() / "heart.png";
  request.width = 180;
  request.height = 320;
  std::ostringstream out, err;
  ASSERT_EQ(app::RevealPreview(request, {}, out, err), 0) << err.str();
  auto png = LoadPngFile(request.output);
  ASSERT_TRUE(png.Ok()) << png.error;
  EXPECT_EQ(png.texture->Width(), 180);
  EXPECT_EQ(png.texture->Height(), 320);
  // The heart's red shows through between the revealed gems, around the middle.
  int red = 0;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 180; ++x) {
      const Rgba8 p = png.texture->GetPixel32(x, y);
      // Packs red, green and blue into one number so that the set counts distinct colours: (250,
      // 10, 10) becomes 0xFA0A0A. Alpha is left out.
      colours.insert(p.r << 16 | p.g << 8 | p.b);
      red += p.r > 150 && p.g < 90 && p.b < 90;
    }
  }
  // The floor is under 2% of the 180 x 320 = 57,600 pixels, so small changes in the drawing do not
  // trip it.
  EXPECT_GT(red, 1000);
  EXPECT_GT(colours.size(), 10u);  // gems, picture and background, not one flat colour
}

TEST(BoardPreviewTest, AFileThatIsNotABoardWritesNothing) {
  TempDir dir;
  const auto notBoard = dir.path() / "plain.json";
  WriteFileText(notBoard, R"({"format":"gempaint-objects","version":1,"objects":[{"name":"x"}]})");
  app::PreviewRequest request;
  request.board = notBoard;
  request.output = dir.path() / "out.png";
  std::ostringstream out, err;
  EXPECT_EQ(app::RevealPreview(request, {}, out, err), 1);
  EXPECT_FALSE(FileExists(request.output));
  const std::string message = err.str();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

}  // namespace
}  // namespace gp::testing
