#pragma once
// The stored settings: 32-bit integers by text key, kept in one small JSON
// file ({"key": 123, ...}) that is rewritten crash-safe on every change.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace gp {

// What reading the settings file gave.
struct SettingsFileRead {
  enum class Outcome {
    Read,     // text holds the file
    Absent,   // there is no file
    Corrupt,  // the file is there but can never hold settings (reason says why)
    Failed,   // the file could not be read now (reason says why); it may read later
  };
  Outcome outcome = Outcome::Absent;
  std::string text;
  std::string reason;
};

class SettingsStore {
 public:
  using Reader = std::function<SettingsFileRead(const std::filesystem::path&)>;

  // Reads a regular file of at most kMaxFileBytes; never blocks on a pipe or a device.
  static SettingsFileRead ReadFile(const std::filesystem::path& file);
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  static constexpr std::size_t kKeptCorruptCopies = 5;

  // Loads the file when it exists (through `read`, which tests replace):
  // - a value that is not a 32-bit integer is dropped with one error line; every
  //   other key is kept;
  // - a file that does not parse (not JSON, not an object, too large) reads as
  //   empty with one error line, and is set aside as "<file>.corrupt" (or
  //   ".corrupt.N", N one more than the newest copy's) before the first save replaces
  //   it; only the kKeptCorruptCopies newest copies are kept;
  // - a file that cannot be read (an I/O error, no permission, out of memory or
  //   descriptors, not a regular file) reads as empty with one error line and is
  //   never saved over: every later read or save tries the file again, and once
  //   it reads, the changes made meanwhile are laid over its values.
  // A temp file left by an interrupted save is ignored. The file's folder must
  // exist for saves to succeed.
  explicit SettingsStore(std::filesystem::path file, Reader read = ReadFile);

  // The stored value, or defaultValue when the key is absent.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  bool HasKey(std::string_view key);

  // Each change is kept in memory and saved at once. A save that fails logs
  // one error line; the value stays in memory and the file keeps what it had.
  // Keys must be valid UTF-8; another key logs one error line and changes nothing.
  void SetInt(std::string_view key, std::int32_t value);
  // Saves only when the key was present (or the file could not be read yet).
  void DeleteKey(std::string_view key);
  // Always saves (an empty store); a corrupt file is set aside first.
  void DeleteAll();

  const std::filesystem::path& File() const { return file_; }

 private:
  enum class FileState { Usable, Corrupt, Unreadable };

  void Load();
  // While the file is unreadable: reads it again, and on success lays the changes
  // made meanwhile over its values.
  void Retry();
  // The values of a file's text; false when it does not parse at all.
  bool Parse(const std::string& text, std::map<std::string, std::int32_t, std::less<>>& values);
  void Save();
  bool SetAside();

  std::filesystem::path file_;
  Reader read_;
  FileState state_ = FileState::Usable;
  std::string unreadableReason_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  // Changes made while the file could not be read, besides those in values_.
  std::set<std::string, std::less<>> deletedWhileUnread_;
  bool clearedWhileUnread_ = false;
};

}  // namespace gp
