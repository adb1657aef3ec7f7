#pragma once
// The main scene of the content: where it is, loading it, and finding its objects by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "platform/engine.h"

namespace gp::testing {

// content/scenes/main.json of the source tree.
std::filesystem::path MainScenePath();

// Loads the main scene into the engine (its objects start with the next frame).
::testing::AssertionResult LoadMainScene(Engine& engine);

// `object` itself when it has this name, else the first one of that name below it; null
// when there is none.
GameObject* FindUnder(GameObject& object, std::string_view name);

// The first object of this name under any root object of the engine; null when none.
GameObject* FindInScene(Engine& engine, std::string_view name);

}  // namespace gp::testing
