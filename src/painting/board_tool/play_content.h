#pragma once
// The authored templates of play around a board: the palette button and the palette
// holder, the move hint, and the placement and colour-finished effects. Built here in
// code, written to the content folder by the board tool with the board templates, and
// read back from it by name.
#include <array>
#include <string_view>

#include "platform/engine.h"

namespace gp::board {

inline constexpr std::string_view kPaletteButtonTemplate = "palette/button";
inline constexpr std::string_view kPaletteHolderTemplate = "palette/holder";
inline constexpr std::string_view kMoveHintTemplate = "palette/move_hint";
inline constexpr std::string_view kStarsTemplate = "effects/stars";
inline constexpr std::string_view kStarsForMobileTemplate = "effects/stars_mobile";
inline constexpr std::string_view kImpactTemplate = "effects/impact";
inline constexpr std::string_view kBlockEndTemplate = "effects/block_end";

// Canvas units of one palette button; the holder wraps them into rows across the
// 1080-unit width of a portrait screen.
inline constexpr float kPaletteCellWidth = 120;
inline constexpr float kPaletteCellHeight = 150;

struct PlayContent {
  GameObject* paletteButton = nullptr;
  GameObject* paletteHolder = nullptr;
  GameObject* moveHint = nullptr;
  GameObject* stars = nullptr;
  GameObject* starsForMobile = nullptr;
  GameObject* impact = nullptr;
  GameObject* blockEnd = nullptr;

  // Every template with its name, in a fixed order.
  std::array<std::pair<std::string_view, GameObject*>, 7> Named() const;
};

// Builds the templates of `engine` and registers them in its TemplateLibrary.
PlayContent BuildPlayContent(Engine& engine);

// Gets every template by name from the TemplateLibrary; false with the missing names.
bool LoadPlayContent(Engine& engine, PlayContent& content, std::string* error);

}  // namespace gp::board
