// Saved-object files (GameSaver): any file reads back as a record or as the default.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "audio/game_saver.h"
#include "fuzz_engine.h"
#include "platform/serialization.h"

namespace {

struct Entry {
  std::string name;
  std::vector<int> marks;
  void Fields(gp::FieldVisitor& v) {
    gp::Field(v, "name", name);
    gp::Field(v, "marks", marks);
  }
};

struct Progress {
  std::int32_t level = 1;
  std::int64_t coins = 0;
  float volume = 1.0f;
  double played = 0.0;
  bool music = true;
  gp::Vec3 where{};
  gp::Color tint{};
  std::vector<Entry> entries;
  void Fields(gp::FieldVisitor& v) {
    gp::Field(v, "level", level);
    gp::Field(v, "coins", coins);
    gp::Field(v, "volume", volume);
    gp::Field(v, "played", played);
    gp::Field(v, "music", music);
    gp::Field(v, "where", where);
    gp::Field(v, "tint", tint);
    gp::Field(v, "entries", entries);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gp::fuzz::SharedEngine();
  {
    std::ofstream out(gp::GameSaver::PathOf("fuzz"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto loaded = gp::GameSaver::Load<std::optional<Progress>>("fuzz");
  // Whatever loaded can be saved again (its numbers are finite) and reads back the same.
  if (loaded) {
    const std::string json = gp::ToJson(*loaded);
    Progress again;
    if (!gp::FromJson(json, again) || gp::ToJson(again) != json) std::abort();
  }
  return 0;
}
