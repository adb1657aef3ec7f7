#pragma once
// The two stick templates: the trigger volumes that place gems (the one-gem tip, or the
// three-gem stick's middle tip and side detectors), the drag-to-move component, and the
// pen a player sees, drawn from the stick models (content/models/stick_*.glb, made by
// tools/make_models.py) with the gem visuals at its tip.
//
// The pen is drawing only: it sits straight above the tip (the camera looks straight
// down on the board, so above is the same place on the screen), high enough to be drawn
// over the cubes, gems, markers and labels wherever the pen driver holds the stick, and
// it leans away from the tip so the finger does not cover the gem.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace gp::board {

// Where a stick's placing volumes sit, in stick units (cube sizes): below the stick's
// root, which the pen driver holds just above the surface under the finger.
inline constexpr Vec3 kStickTip{0, -1.2f, 0.4f};
inline constexpr float kThreeGemSpacing = 1.0f;  // side detectors either side of the middle
// How far above the stick's root the drawn pen's tip (where its gems sit) is held.
inline constexpr float kPenLift = 1.5f;

// The stick models, under the content folder.
inline constexpr std::string_view kSingleStickModel = "models/stick_single.glb";
inline constexpr std::string_view kTripleStickModel = "models/stick_triple.glb";
inline constexpr std::array<std::string_view, 2> kStickModels = {kSingleStickModel,
                                                                 kTripleStickModel};

// Gem visuals on each stick: one per group number that the largest content board uses.
inline constexpr int kStickGemVisuals = 10;

// Builds a stick template ("Stick1" or "Stick3") of `engine`, its pen from the models of
// the engine's content folder. A model part that cannot be loaded is left out of the
// pen and named in *problems (one "; "-separated reason per part).
GameObject& BuildStick(Engine& engine, bool triple, std::string* problems);

// Makes sure contentDir holds the stick models that the stick templates name: a model
// it lacks is copied from the engine's default content folder. False with a reason when
// a model can be had from neither.
bool BringStickModels(const std::filesystem::path& contentDir, std::string* error);

}  // namespace gp::board
