// The committed boards made from the smooth pictures of content/pictures/smooth/.
#include <gtest/gtest.h>

#include "painting/board_tool/board_builder.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Taken from the source tree, so the test does not depend on the working directory.
const std::filesystem::path kContent = std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content";

class SmoothBoardsTest : public EngineTest {};

TEST_F(SmoothBoardsTest, EverySmoothPictureHasASoundBoardOfAFewColours) {
  std::size_t pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "pictures" / "smooth")) {
    ++pictures;
    SCOPED_TRACE(entry.path().string());
    const PngDecodeResult picture = LoadPictureFile(entry.path(), {8192, 8192, 1u << 26});
    ASSERT_TRUE(picture.Ok()) << picture.error;
    EXPECT_GT(picture.texture->Width(), 256);  // more than a board can take as it is

    // Picture and board are paired by file stem: a picture x.png needs boards/x.board.
    const auto file = kContent / "boards" / (entry.path().stem().string() + ".board");
    ObjectFileResult loaded = LoadObjectFile(engine(), file, true);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    auto* board = loaded.root()->GetComponent<ImageManager>();
    ASSERT_NE(board, nullptr);
    // Comparing with an empty list, rather than calling empty(), prints the problems found when
    // the check fails.
    EXPECT_EQ(board::CheckPreparedBoard(*board), std::vector<std::string>{});
    EXPECT_GE(board->blockData.size(), 4u);
    EXPECT_LE(board->blockData.size(), 12u);
    EXPECT_GE(board->AllCubes.size(), 500u);
    // Each template is released before the next picture's board is loaded.
    engine().ReleaseTemplate(*loaded.root());
  }
  // Without this count an empty folder would pass, since the loop body would never run. Adding or
  // removing a smooth picture means changing the number.
  EXPECT_EQ(pictures, 2u);
}

}  // namespace
}  // namespace gp::testing
