#pragma once
// Tiny boards for the builder tests: the content templates built in code, the builder's
// game state, and pictures given as rows of pixels, top row first.
#include <memory>
#include <vector>

#include "painting/board_tool/board_builder.h"
#include "painting/per_block_data.h"
#include "platform/render/texture.h"
#include "support/engine_fixture.h"

namespace gp::testing {

using PixelRows = std::vector<std::vector<Rgba8>>;

inline constexpr Rgba8 kRed{255, 0, 0, 255};
inline constexpr Rgba8 kGreen{0, 255, 0, 255};
inline constexpr Rgba8 kBlue{0, 0, 255, 255};
inline constexpr Rgba8 kWhite{255, 255, 255, 255};

// A texture of the rows as seen (top row first); texture row 0 is the bottom one.
inline std::shared_ptr<Texture> PictureOf(const PixelRows& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.front().size());
  auto picture = std::make_shared<Texture>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      picture->SetPixel32(x, height - 1 - y,
                          rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
  }
  return picture;
}

class BoardTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content =
        board::BuildBoardContent(engine(), board::MakeMarkerSprite(board::MakeMarkerPicture()));
    game = &board::CreateBuilderGameState(engine(), content);
  }

  ImageManager& MakeBoard(const PixelRows& rows, bool phoneCase = false) {
    board::BoardOptions options;
    options.name = "TestBoard";
    options.phoneCase = phoneCase;
    return board::BuildBoard(engine(), content, PictureOf(rows), options, *game);
  }

  static PerBlockData& RecordOf(const ImageManager& board, std::size_t cube) {
    return *board.AllCubes[cube]->GetComponent<PerBlockData>();
  }

  board::BoardContent content;
  GameController* game = nullptr;
};

}  // namespace gp::testing
