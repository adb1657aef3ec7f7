#pragma once
// The stored settings: 32-bit integers by text key, kept in one small JSON
// file ({"key": 123, ...}) that is rewritten crash-safe on every change.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace gp {

class SettingsStore {
 public:
  // Loads the file when it exists. An unreadable or corrupt file (not JSON,
  // not an object, a value that is not a 32-bit integer) reads as empty, logs
  // one error line naming the file, and stays on disk untouched until the
  // next change is saved. A temp file left by an interrupted save is ignored.
  // The file's folder must exist for saves to succeed.
  explicit SettingsStore(std::filesystem::path file);

  // The stored value, or defaultValue when the key is absent.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  bool HasKey(std::string_view key) const;

  // Each change is kept in memory and saved at once. A save that fails logs
  // one error line; the value stays in memory and the file keeps what it had.
  // Keys must be valid UTF-8; another key logs one error line and changes nothing.
  void SetInt(std::string_view key, std::int32_t value);
  // Saves only when the key was present.
  void DeleteKey(std::string_view key);
  // Always saves (an empty store), so a corrupt file is replaced too.
  void DeleteAll();

  const std::filesystem::path& File() const { return file_; }

 private:
  void Load();
  void Save();

  std::filesystem::path file_;
  std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace gp
