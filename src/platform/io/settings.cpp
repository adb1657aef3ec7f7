#include "platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files.h"
#include "platform/serialization.h"

namespace gp {
namespace {

using Json = nlohmann::json;

std::optional<std::int32_t> AsInt32(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
  }
  return std::nullopt;
}

std::string Quoted(const std::filesystem::path& file) {
  // Appended rather than "'" + ..., which g++ 12 at -O3 flags with a false -Wrestrict.
  std::string quoted = "'";
  quoted += file.string();
  quoted += "'";
  return quoted;
}

// A value as the file has it, cut short for a log line.
std::string Shown(const Json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

SettingsFileRead Failed(int error) {
  return {SettingsFileRead::Outcome::Failed, {}, std::strerror(error)};
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

SettingsFileRead SettingsStore::ReadFile(const std::filesystem::path& file) {
  // O_NONBLOCK: opening a pipe must not wait for a writer.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return {SettingsFileRead::Outcome::Absent, {}, {}};
    return Failed(errno);
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return Failed(errno);
  if (!S_ISREG(info.st_mode)) return {SettingsFileRead::Outcome::Failed, {}, "not a regular file"};
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
    return {SettingsFileRead::Outcome::Corrupt,
            {},
            "larger than " + std::to_string(kMaxFileBytes) + " bytes"};
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(errno);
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kMaxFileBytes) {
      return {SettingsFileRead::Outcome::Corrupt,
              {},
              "larger than " + std::to_string(kMaxFileBytes) + " bytes"};
    }
  }
  return {SettingsFileRead::Outcome::Read, std::move(text), {}};
}

SettingsStore::SettingsStore(std::filesystem::path file, Reader read)
    : file_(std::move(file)), read_(std::move(read)) {
  Load();
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) {
  Retry();
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::HasKey(std::string_view key) {
  Retry();
  return values_.contains(key);
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
  if (!IsValidUtf8(key)) {
    Log::Error("Settings key is not valid UTF-8; the value for it is not stored");
    return;
  }
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  if (const auto deleted = deletedWhileUnread_.find(key); deleted != deletedWhileUnread_.end())
    deletedWhileUnread_.erase(deleted);
  Save();
}

void SettingsStore::DeleteKey(std::string_view key) {
  Retry();
  const auto it = values_.find(key);
  if (state_ == FileState::Unreadable) {
    // The key may be in the file that could not be read: remember to delete it there.
    if (it != values_.end()) values_.erase(it);
    deletedWhileUnread_.emplace(key);
    Save();
    return;
  }
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

void SettingsStore::DeleteAll() {
  values_.clear();
  deletedWhileUnread_.clear();
  if (state_ == FileState::Unreadable) clearedWhileUnread_ = true;
  Save();
}

void SettingsStore::Load() {
  const SettingsFileRead read = read_(file_);
  switch (read.outcome) {
    case SettingsFileRead::Outcome::Absent:
      return;
    case SettingsFileRead::Outcome::Failed:
      state_ = FileState::Unreadable;
      unreadableReason_ = read.reason;
      Log::Error("Settings file " + Quoted(file_) + " cannot be read (" + read.reason +
                 "); stored settings read as empty and the file is not saved over");
      return;
    case SettingsFileRead::Outcome::Corrupt:
      state_ = FileState::Corrupt;
      Log::Error("Settings file " + Quoted(file_) + " is corrupt (" + read.reason +
                 "); stored settings read as empty");
      return;
    case SettingsFileRead::Outcome::Read:
      if (!Parse(read.text, values_)) state_ = FileState::Corrupt;
      return;
  }
}

void SettingsStore::Retry() {
  if (state_ != FileState::Unreadable) return;
  const SettingsFileRead read = read_(file_);
  if (read.outcome == SettingsFileRead::Outcome::Failed) {
    unreadableReason_ = read.reason;
    return;
  }
  std::map<std::string, std::int32_t, std::less<>> stored;
  state_ = FileState::Usable;
  if (read.outcome == SettingsFileRead::Outcome::Corrupt) {
    state_ = FileState::Corrupt;
    Log::Error("Settings file " + Quoted(file_) + " is corrupt (" + read.reason + ")");
  } else if (read.outcome == SettingsFileRead::Outcome::Read && !Parse(read.text, stored)) {
    state_ = FileState::Corrupt;
  }
  if (clearedWhileUnread_) stored.clear();
  for (const std::string& key : deletedWhileUnread_)
    stored.erase(key);
  for (const auto& [key, value] : values_)
    stored[key] = value;
  values_ = std::move(stored);
  deletedWhileUnread_.clear();
  clearedWhileUnread_ = false;
  if (read.outcome == SettingsFileRead::Outcome::Read)
    Log::Info("Settings file " + Quoted(file_) + " was read after all");
}

bool SettingsStore::Parse(const std::string& text,
                          std::map<std::string, std::int32_t, std::less<>>& values) {
  const auto corrupt = [&](std::string_view why) {
    Log::Error("Settings file " + Quoted(file_) + " is corrupt (" + std::string(why) +
               "); stored settings read as empty");
    return false;
  };
  const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return corrupt("not JSON");
  if (!document.is_object()) return corrupt("not a JSON object");

  for (const auto& [key, value] : document.items()) {
    if (const auto number = AsInt32(value)) {
      values[key] = *number;
    } else {
      Log::Error("Settings file " + Quoted(file_) + ": the value of " + Json(key).dump() + " (" +
                 Shown(value) + ") is not a 32-bit integer; that key is dropped");
    }
  }
  return true;
}

bool SettingsStore::SetAside() {
  std::error_code ec;
  for (int n = 0; n < 100; ++n) {
    std::filesystem::path aside = file_;
    aside += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
    if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found)
      continue;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
      Log::Error("Settings not saved: the corrupt file " + Quoted(file_) +
                 " could not be set aside (" + ec.message() + ")");
      return false;
    }
    Log::Info("Settings file " + Quoted(file_) + " was corrupt; it is kept as " + Quoted(aside));
    return true;
  }
  Log::Error("Settings not saved: the corrupt file " + Quoted(file_) +
             " could not be set aside (too many earlier copies)");
  return false;
}

void SettingsStore::Save() {
  Retry();
  if (state_ == FileState::Unreadable) {
    Log::Error("Settings not saved: " + Quoted(file_) + " could not be read (" + unreadableReason_ +
               "); the change is kept in memory");
    return;
  }
  if (state_ == FileState::Corrupt) {
    std::error_code ec;
    const bool present =
        std::filesystem::symlink_status(file_, ec).type() != std::filesystem::file_type::not_found;
    if (present && !SetAside()) return;
    state_ = FileState::Usable;
  }
  Json document = Json::object();
  for (const auto& [key, value] : values_)
    document[key] = value;
  try {
    WriteFileAtomic(file_, document.dump(2) + "\n");
  } catch (const FileError& error) {
    Log::Error(std::string("Settings not saved: ") + error.what());
  }
}

}  // namespace gp
