/*
 * Keeps a map of string keys to 32-bit integers in memory and mirrors it to a JSON object on disk,
 * rewriting the whole file when it saves. The state of the file steers the rest: while it is
 * unreadable, changes collect in memory and later calls try the read again, laying those changes
 * over the stored values once it succeeds. A corrupt file reads as empty and is renamed to a
 * numbered copy before a save puts a new file in its place. Read and save errors are logged, not
 * returned to the caller.
 */
#include "platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files.h"
#include "platform/io/storage_sync.h"
#include "platform/serialization.h"

namespace gp {
namespace {

using Json = nlohmann::json;

// The unsigned test must come first: the library holds parsed non-negative integers as unsigned
// and reports them as integers too. 2147483648 is refused instead of wrapping, and so is 1.0,
// which is a float.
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

// The parser refuses a whole text for one number that a double cannot hold (1e400), though
// JSON allows it. Such numbers are handed to it as texts instead, so that only their keys
// are dropped, as for any other value that is no 32-bit integer.
bool OutOfDoubleRange(std::string_view number) {
  const std::string text(number);
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  // strtod may also set ERANGE on underflow, as for 1e-400; the infinity test leaves such numbers
  // unquoted.
  return errno == ERANGE && std::isinf(value);
}

bool InNumber(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Copies the text and quotes just the oversized numbers: {"a":1e400,"b":2} becomes
// {"a":"1e400","b":2}, so that Parse drops `a` and keeps `b`. Strings are copied whole, because
// digits inside them must not gain quotes.
std::string QuoteHugeNumbers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    if (text[i] == '"') {  // a string, escapes and all
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      // A backslash as the last character carries i past the end, so it is clamped before the text
      // is cut.
      i = std::min(i + 1, text.size());
      out.append(text.substr(start, i - start));
    } else if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
      while (i < text.size() && InNumber(text[i]))
        ++i;
      const std::string_view number = text.substr(start, i - start);
      const bool quote = OutOfDoubleRange(number);
      if (quote) out += '"';
      out.append(number);
      if (quote) out += '"';
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The copies of corrupt files set aside beside `file`, by number: "<file>.corrupt" is 0
// and "<file>.corrupt.N" is N. `regular`: only those that are regular files.
std::map<std::uint64_t, std::filesystem::path> CorruptCopies(const std::filesystem::path& file,
                                                             bool regular, std::error_code& ec) {
  // The map may be incomplete when `ec` is set, so callers must check it before they rely on the
  // numbers.
  std::map<std::uint64_t, std::filesystem::path> copies;
  const std::string stem = file.filename().string() + ".corrupt";
  std::filesystem::path folder = file.parent_path();
  // A bare file name has an empty parent path, which cannot be listed.
  if (folder.empty()) folder = ".";
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(stem, 0) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(stem.size());
    std::uint64_t number = 0;
    if (!rest.empty()) {
      // Takes a dot and 1 to 18 digits; 18 digits fit a uint64 with room for the + 1 in SetAside.
      // An ending such as ".corrupt.old" is passed over below.
      if (rest.size() < 2 || rest.size() > 19 || rest[0] != '.') continue;
      const auto digits = rest.substr(1);
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), number);
      if (error != std::errc() || end != digits.data() + digits.size() || digits[0] == '+')
        continue;
    }
    std::error_code typeError;
    if (regular && !std::filesystem::is_regular_file(it->symlink_status(typeError))) continue;
    copies.emplace(number, it->path());
  }
  return copies;
}

SettingsFileRead Failed(int error) {
  return {SettingsFileRead::Outcome::Failed, {}, std::strerror(error)};
}

// Closes the file on each way out of ReadFile. It may hold -1 after a failed open, which must not
// reach close.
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

// Sorts what happened into outcomes that the store treats differently: ENOENT alone counts as
// absent, other system errors as failed, which blocks saving, and an oversized file as corrupt,
// which lets a save move it aside.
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
    // Checked again while reading, because the file may have grown since fstat.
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
  // Costs nothing unless the file is unreadable; then each lookup tries the file again, so stored
  // values appear as soon as it can be read.
  Retry();
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::HasKey(std::string_view key) {
  Retry();
  return values_.contains(key);
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
  // The JSON library throws when it dumps a string that is not UTF-8, and Save catches only
  // FileError, so such a key must not enter the map.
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
  // A key that is not there causes no write.
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

// Pending deletes can go too, since clearedWhileUnread_ covers every key of the unread file.
// Values set later survive, because Retry lays them on top.
void SettingsStore::DeleteAll() {
  values_.clear();
  deletedWhileUnread_.clear();
  if (state_ == FileState::Unreadable) clearedWhileUnread_ = true;
  Save();
}

// An absent file is no error and leaves state and map as they are.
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
      // Parse returns false before it adds any value, so a corrupt file leaves the map empty.
      if (!Parse(read.text, values_)) state_ = FileState::Corrupt;
      return;
  }
}

// Does nothing unless the file is unreadable. Any outcome but another failure ends that state,
// even an absent file, which counts as usable with nothing stored.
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
  // Replays what was changed meanwhile: the clearing, then the deletes, then the values, so that a
  // set value outlasts both. A file with a=1 and b=2, after DeleteKey("a") and SetInt("b", 5),
  // ends up as b=5.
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

// Returns false only when the document as a whole is unusable. A single bad value costs its own
// key and the rest are kept.
bool SettingsStore::Parse(const std::string& text,
                          std::map<std::string, std::int32_t, std::less<>>& values) {
  const auto corrupt = [&](std::string_view why) {
    Log::Error("Settings file " + Quoted(file_) + " is corrupt (" + std::string(why) +
               "); stored settings read as empty");
    return false;
  };
  // With exceptions off, a syntax error comes back as a discarded value, tested on the next line.
  const Json document = Json::parse(QuoteHugeNumbers(text), nullptr, /*allow_exceptions=*/false);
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

// On false the corrupt file may still be in place, and Save must not write, or it would replace
// the only copy.
bool SettingsStore::SetAside() {
  std::error_code ec;
  // Counts copies of any type, folders and links included, so that the new name collides with none
  // of them.
  const auto earlier = CorruptCopies(file_, false, ec);
  if (ec) {
    Log::Error("Settings not saved: the corrupt file " + Quoted(file_) +
               " could not be set aside (" + ec.message() + ")");
    return false;
  }
  // Goes one past the highest number instead of filling gaps: with ".corrupt" and ".corrupt.3"
  // present the next is ".corrupt.4". Number order therefore stays age order, which the removal
  // below relies on.
  const std::uint64_t number = earlier.empty() ? 0 : earlier.rbegin()->first + 1;
  std::filesystem::path aside = file_;
  aside += number == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(number);
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    Log::Error("Settings not saved: the corrupt file " + Quoted(file_) +
               " could not be set aside (" + ec.message() + ")");
    return false;
  }
  Log::Info("Settings file " + Quoted(file_) + " was corrupt; it is kept as " + Quoted(aside));
  // The oldest copies go, so that a file found corrupt again and again never fills the
  // folder nor stops the saves.
  auto copies = CorruptCopies(file_, true, ec);
  // The map starts at the lowest number, the oldest copy. An entry is erased even when its file
  // could not be removed, which keeps the loop finite; after a listing error nothing is removed.
  for (auto it = copies.begin(); !ec && copies.size() > kKeptCorruptCopies; it = copies.erase(it)) {
    std::error_code removeError;
    if (!std::filesystem::remove(it->second, removeError) || removeError)
      Log::Error("Settings: an old corrupt copy " + Quoted(it->second) + " could not be removed (" +
                 removeError.message() + ")");
  }
  KeepFileChanges();
  return true;
}

// Settles the state of the file before writing: an unreadable file is never written over, and a
// corrupt one has to be moved away first.
void SettingsStore::Save() {
  Retry();
  if (state_ == FileState::Unreadable) {
    Log::Error("Settings not saved: " + Quoted(file_) + " could not be read (" + unreadableReason_ +
               "); the change is kept in memory");
    return;
  }
  if (state_ == FileState::Corrupt) {
    std::error_code ec;
    // symlink_status counts a dangling link as present, and a failed query does too; only a file
    // known to be gone skips SetAside.
    const bool present =
        std::filesystem::symlink_status(file_, ec).type() != std::filesystem::file_type::not_found;
    if (present && !SetAside()) return;
    // The corrupt file is out of the way now, so later saves go straight to the write even if this
    // one fails.
    state_ = FileState::Usable;
  }
  Json document = Json::object();
  for (const auto& [key, value] : values_)
    document[key] = value;
  try {
    WriteFileAtomic(file_, document.dump(2) + "\n");
  } catch (const FileError& error) {
    // The change stays in values_, and as a save writes the whole map, the next successful one
    // includes it.
    Log::Error(std::string("Settings not saved: ") + error.what());
  }
}

}  // namespace gp
