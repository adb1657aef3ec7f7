// UTF-8 checks: the check and the conversion agree, and valid text survives a round trip.
#include <cstdlib>

#include "fuzz_engine.h"
#include "platform/serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool valid = gp::IsValidUtf8(gp::fuzz::Text(data, size));
  const auto text = gp::Utf8FromBytes(gp::fuzz::Bytes(data, size));
  if (valid != text.has_value()) std::abort();
  if (text && gp::Utf8Bytes(*text) != std::vector<std::uint8_t>(data, data + size)) std::abort();
  return 0;
}
