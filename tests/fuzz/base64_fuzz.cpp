// Base64: decoded bytes encode and decode back to themselves.
#include <cstdlib>

#include "fuzz_engine.h"
#include "platform/serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = gp::Base64Decode(gp::fuzz::Text(data, size));
  if (!bytes) return 0;
  if (gp::Base64Decode(gp::Base64Encode(*bytes)) != bytes) std::abort();
  return 0;
}
