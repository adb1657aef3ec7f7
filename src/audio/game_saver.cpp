/*
 * Turns JSON text into a save file and back. Encode applies the layers from the inside out, and
 * ReadSave removes them in the opposite order, stopping at the first that fails. Both directions
 * get the file from PathOf, so a change to the layers or the path must be made for both.
 */
#include "audio/game_saver.h"

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/serialization.h"

namespace gp {

std::filesystem::path GameSaver::PathOf(std::string_view saveName) {
  return std::filesystem::path(Application::persistentDataPath() + "/" + std::string(saveName) +
                               ".save");
}

std::vector<std::uint8_t> GameSaver::Encode(std::string_view json) {
  return NrbfWriteString(Base64Encode(Utf8Bytes(json)));
}

void GameSaver::WriteSave(std::string_view saveName, std::string_view json) {
  // Encoding comes before any file work, so an exception here leaves the disk untouched.
  const std::vector<std::uint8_t> bytes = Encode(json);
  const std::filesystem::path path = PathOf(saveName);
  // Written to a temporary file and renamed over the old one: a failed write (a full or
  // read-only folder) throws and leaves the earlier save whole.
  WriteFileAtomic(path, bytes);
  Log::Info(path.string());
}

std::optional<std::string> GameSaver::ReadSave(std::string_view saveName, std::string* why) {
  const std::filesystem::path path = PathOf(saveName);
  Log::Info(path.string());
  std::error_code ec;
  // With an error code the check does not throw; a check that fails counts as no file, and why is
  // left unset.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  const auto refuse = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::string error;
  const auto stream = ReadRegularFile(path, kMaxSaveBytes, &error);
  if (!stream) return refuse(error);
  const auto base64 = NrbfReadString(*stream);
  if (!base64) return refuse("it is not an MS-NRBF stream of one string");
  const auto bytes = Base64Decode(*base64);
  if (!bytes) return refuse("its string is not Base64");
  auto json = Utf8FromBytes(*bytes);
  if (!json) return refuse("its text is not UTF-8");
  return json;
}

}  // namespace gp
