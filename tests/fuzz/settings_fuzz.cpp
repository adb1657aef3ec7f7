// The settings file: any content loads (or is refused) without harm, and the store
// answers afterwards.
#include <fstream>

#include "fuzz_engine.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = gp::fuzz::ScratchFile("settings.json");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  gp::SettingsStore store(file);
  (void)store.GetInt("Level", 1);
  (void)store.HasKey("Sound");
  return 0;
}
