// The names of atomic writes' temporary files, and the removal of those a stopped process
// left behind.
#include <chrono>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/files.h"
#include "platform/io/storage_sync.h"

namespace gp {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kUniqueTempSuffix = ".tmp-XXXXXX";
// A temporary file changed more recently may belong to a write in progress.
constexpr auto kStaleAfter = std::chrono::minutes(1);

bool IsAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool EndsWithUniqueTempSuffix(std::string_view name) {
  if (name.size() <= kUniqueTempSuffix.size()) return false;
  const std::string_view tail = name.substr(name.size() - kUniqueTempSuffix.size());
  if (tail.substr(0, 5) != ".tmp-") return false;
  for (const char c : tail.substr(5))
    if (!IsAlphanumeric(c)) return false;
  return true;
}

}  // namespace

std::string AtomicWriteUniqueTempPattern(const fs::path& target) {
  return target.string() + std::string(kUniqueTempSuffix);
}

bool IsAtomicWriteTemporary(const fs::path& file) {
  const std::string name = file.filename().string();
  if (name.size() > kTempSuffix.size() &&
      std::string_view(name).substr(name.size() - kTempSuffix.size()) == kTempSuffix)
    return true;
  return EndsWithUniqueTempSuffix(name);
}

namespace {

// The name of the file whose temporary file `name` is, as the writer names them; empty
// when it is none.
std::string_view TargetOf(std::string_view name, TempNaming naming) {
  if (naming == TempNaming::Fixed) {
    if (name.size() <= kTempSuffix.size() || !name.ends_with(kTempSuffix)) return {};
    return name.substr(0, name.size() - kTempSuffix.size());
  }
  if (!EndsWithUniqueTempSuffix(name)) return {};
  return name.substr(0, name.size() - kUniqueTempSuffix.size());
}

bool IsStaleTemporaryName(std::string_view name, TempNaming naming,
                          std::initializer_list<std::string_view> targetEndings) {
  const std::string_view target = TargetOf(name, naming);
  if (target.empty()) return false;
  for (const std::string_view ending : targetEndings)
    if (target.ends_with(ending)) return true;
  return false;
}

}  // namespace

int RemoveStaleTemporaries(const fs::path& folder, TempNaming naming,
                           std::initializer_list<std::string_view> targetEndings) {
  std::vector<fs::path> files;
  try {
    files = ListFiles(folder);
  } catch (const FileError& e) {
    Log::Error(std::string("Temporary files not cleaned up: ") + e.what());
    return 0;
  }
  int removed = 0;
  const auto now = fs::file_time_type::clock::now();
  for (const fs::path& file : files) {
    std::error_code ec;
    // Only the temporary file itself, never what a link of that name points to.
    if (!IsStaleTemporaryName(file.filename().string(), naming, targetEndings) ||
        !fs::is_regular_file(fs::symlink_status(file, ec)))
      continue;
    const auto changed = fs::last_write_time(file, ec);
    if (ec || now - changed < kStaleAfter) continue;
    if (fs::remove(file, ec)) {
      ++removed;
      Log::Info("Removed " + file.string() + ", left by a write that was cut short");
    } else if (ec) {
      Log::Error("Cannot remove " + file.string() +
                 ", left by a write that was cut short: " + ec.message());
    }
  }
  if (removed > 0) KeepFileChanges();
  return removed;
}

}  // namespace gp
