// Compact board files: any bytes load or are refused. Input that begins with the compact
// form's magic is read as a whole file (header, packing, values); any other input is taken
// as a value stream and packed first, so that the fuzzer reaches the value reader without
// having to forge deflate. A board that loads is copied into the scene and runs a frame.
#include <cstdlib>

#include "fuzz_engine.h"
#include "platform/engine.h"
#include "platform/io/compact_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gp::Engine& engine = gp::fuzz::SharedEngine();
  const std::string_view input = gp::fuzz::Text(data, size);
  std::string file(input);
  if (!gp::compact::HasMagic(input)) {
    const std::vector<std::uint8_t> packed = gp::compact::Pack(gp::fuzz::Bytes(data, size));
    file.assign(packed.begin(), packed.end());
  }
  gp::ObjectFileResult result = gp::LoadObjectTrees(engine, file, false);
  if (result.Ok() == !result.error.empty()) std::abort();
  if (!result.Ok()) {
    if (!result.roots.empty()) std::abort();
    return 0;
  }
  engine.Step();
  for (gp::GameObject* root : result.roots)
    engine.Destroy(*root);
  engine.Step();
  return 0;
}
