#pragma once
// The authored templates that every board is built from: the gem templates (one per
// cut), the block marker templates (picture and phone-case boards) with their pulse, the
// two stick templates (tips, side detectors, drag-to-move, the drawn pen with its gem
// visuals: stick_content.h) and the marker sprite. They are built here in code, written
// to the content folder by the board tool, and read back from it by name when boards are
// prepared.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace gp::board {

// Template names under content/templates/ (without ".json"), in the order of the game
// state's gem list.
inline constexpr std::array<std::string_view, 3> kGemTemplates = {"gems/round", "gems/square",
                                                                  "gems/heart"};
inline constexpr std::string_view kMarkerTemplate = "board/marker";
inline constexpr std::string_view kPhoneMarkerTemplate = "board/marker_phone";
inline constexpr std::string_view kSingleStickTemplate = "sticks/single";
inline constexpr std::string_view kTripleStickTemplate = "sticks/triple";
// The marker sprite's picture, under the content folder.
inline constexpr std::string_view kMarkerSpriteFile = "sprites/block_marker.png";

// How far above a cube's top face its marker floats, in cube sizes.
inline constexpr float kMarkerLift = 0.01f;

struct BoardContent {
  std::vector<GameObject*> gems;  // in kGemTemplates order
  GameObject* marker = nullptr;
  GameObject* phoneMarker = nullptr;
  GameObject* singleStick = nullptr;
  GameObject* tripleStick = nullptr;
  std::shared_ptr<Sprite> markerSprite;
  // What could not be built (parts of the sticks' pens whose model could not be
  // loaded), "; "-separated; empty when everything was.
  std::string problems;
};

// The marker sprite's picture: a white square with a solid rim and a see-through fill.
std::shared_ptr<Texture> MakeMarkerPicture();
// A sprite of that picture, 0.9 world units across at scale 1.
std::shared_ptr<Sprite> MakeMarkerSprite(std::shared_ptr<Texture> picture);

// Builds every template in code as templates of `engine` and registers them in its
// TemplateLibrary under their names. The sprite is used as given; the sticks' pens come
// from the stick models of the library's content folder (stick_content.h).
BoardContent BuildBoardContent(Engine& engine, std::shared_ptr<Sprite> markerSprite);

// Gets every template by name from the engine's TemplateLibrary (registered ones, else
// the content folder's files). On failure returns false with the missing names.
bool LoadBoardContent(Engine& engine, BoardContent& content, std::string* error);

// Writes the marker picture, every board template file and the play templates
// (play_content.h) under contentDir, bringing the stick models there if it lacks them;
// false with a
// reason on the first failure. Earlier files stay written; each file is atomic.
bool WriteBoardContent(Engine& engine, const std::filesystem::path& contentDir, std::string* error);

}  // namespace gp::board
