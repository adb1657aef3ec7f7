// Board files: any text loads or is refused; a board that loads is copied into the scene
// and runs a frame, as the game does with a prepared board.
#include <cstdlib>

#include "fuzz_engine.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gp::Engine& engine = gp::fuzz::SharedEngine();
  gp::ObjectFileResult result = gp::LoadObjectTrees(engine, gp::fuzz::Text(data, size), false);
  if (result.Ok() == !result.error.empty()) std::abort();
  if (!result.Ok()) return 0;
  engine.Step();
  for (gp::GameObject* root : result.roots)
    engine.Destroy(*root);
  engine.Step();
  return 0;
}
