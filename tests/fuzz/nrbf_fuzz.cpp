// MS-NRBF string streams: whatever reads back writes back to the same text.
#include <cstdlib>

#include "fuzz_engine.h"
#include "platform/serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = gp::NrbfReadString(gp::fuzz::Bytes(data, size));
  if (!text) return 0;
  if (gp::NrbfReadString(gp::NrbfWriteString(*text)) != text) std::abort();
  return 0;
}
