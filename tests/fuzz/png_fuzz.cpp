// PNG decoding: any bytes give a texture within the limits or an error text.
#include <cstdlib>

#include "fuzz_engine.h"
#include "platform/render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const gp::PngLimits limits{512, 512, 512u * 512u};
  const gp::PngDecodeResult result = gp::DecodePng(gp::fuzz::Bytes(data, size), limits);
  if (result.Ok() == !result.error.empty()) std::abort();
  if (result.Ok() && (result.texture->Width() > 512 || result.texture->Height() > 512))
    std::abort();
  return 0;
}
