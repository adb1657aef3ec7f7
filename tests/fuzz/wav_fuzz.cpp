// WAV decoding: any bytes give a clip or an error text.
#include <cstdlib>
#include <string>

#include "fuzz_engine.h"
#include "platform/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const gp::AudioClipPtr clip = gp::AudioClip::FromWav(gp::fuzz::Bytes(data, size), "fuzz", &error);
  if ((clip != nullptr) == !error.empty()) std::abort();
  return 0;
}
