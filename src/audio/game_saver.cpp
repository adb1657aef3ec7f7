#include "audio/game_saver.h"

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/serialization.h"

namespace gp {

std::filesystem::path GameSaver::PathOf(std::string_view saveName) {
  return std::filesystem::path(Application::persistentDataPath() + "/" + std::string(saveName) +
                               ".save");
}

void GameSaver::WriteSave(std::string_view saveName, std::string_view json) {
  const std::string base64 = Base64Encode(Utf8Bytes(json));
  const std::filesystem::path path = PathOf(saveName);
  // Written to a temporary file and renamed over the old one: a failed write (a full or
  // read-only folder) throws and leaves the earlier save whole.
  WriteFileAtomic(path, NrbfWriteString(base64));
  Log::Info(path.string());
}

std::optional<std::string> GameSaver::ReadSave(std::string_view saveName) {
  const std::filesystem::path path = PathOf(saveName);
  Log::Info(path.string());
  if (!FileExists(path)) return std::nullopt;
  std::vector<std::uint8_t> stream;
  try {
    InputFile file(path);
    stream = file.ReadAll();
    file.Close();
  } catch (const FileError&) {
    return std::nullopt;
  }
  const auto base64 = NrbfReadString(stream);
  if (!base64) return std::nullopt;
  const auto bytes = Base64Decode(*base64);
  if (!bytes) return std::nullopt;
  return Utf8FromBytes(*bytes);
}

}  // namespace gp
