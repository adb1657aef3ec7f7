// Object files (templates and scenes): any text loads as templates or is refused, and a
// refused load leaves nothing behind.
#include <cstdlib>

#include "fuzz_engine.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gp::Engine& engine = gp::fuzz::SharedEngine();
  gp::ObjectFileResult result = gp::LoadObjectTrees(engine, gp::fuzz::Text(data, size), true);
  if (result.Ok() == !result.error.empty()) std::abort();
  if (!result.Ok()) return 0;
  // What loaded saves again.
  (void)gp::SaveObjectTrees(engine, result.roots);
  for (gp::GameObject* root : result.roots)
    engine.ReleaseTemplate(*root);
  return 0;
}
