#pragma once
// A small game scene for painting tests: a board prepared by the builder passes, the game
// state, the level controller with the pen driver, a top-down orthographic main camera
// with its touch controls, and the screen flow with its palette holder, palette button
// template, move hint and in-game countdown, all from the content templates built in code.
#include <memory>
#include <string>

#include "board_fixture.h"
#include "flow/player_controller.h"
#include "flow/product_info.h"
#include "flow/ui_manager.h"
#include "painting/board_tool/board_builder.h"
#include "painting/board_tool/play_content.h"
#include "painting/dimond_btn_controller.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "painting/paint_manager.h"
#include "painting/per_block_data.h"
#include "platform/gestures.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/pointer_script.h"

namespace gp::testing {

class PlayTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Prepares a board from the picture as the board tool does and copies it into the
  // scene as the level's gem art; the first frame starts it.
  ImageManager& StartBoard(const PixelRows& rows, bool phoneCase = false);
  // Copies a prepared board template (as the game does) into the scene.
  ImageManager& StartBoardFrom(GameObject& boardTemplate);
  // Builds the palette, as Play does.
  void BuildPalette();

  DimondBtnController& Button(std::size_t group) const;
  PerBlockData& Block(std::size_t cube) const;
  // The screen point above a world point.
  Vec2 ScreenOf(const Vec3& world) const;
  Vec2 ScreenOfCube(std::size_t cube) const;
  int WaitingBlocks(std::size_t group) const;

  PointerScript& pointer() { return *pointer_; }

  board::BoardContent content;
  board::PlayContent play;
  GameController* game = nullptr;
  PlayerController* player = nullptr;
  PaintManager* pen = nullptr;
  UIManager* ui = nullptr;
  Camera* camera = nullptr;
  GameObject* holder = nullptr;
  GameObject* gamePlayPanel = nullptr;
  ImageManager* board = nullptr;

 private:
  std::unique_ptr<PointerScript> pointer_;
};

}  // namespace gp::testing
