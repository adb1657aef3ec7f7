#include "platform/settings.h"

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
  return "'" + file.string() + "'";
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const {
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
  Save();
}

void SettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

void SettingsStore::DeleteAll() {
  values_.clear();
  Save();
}

void SettingsStore::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;

  const auto text = ReadFileText(file_);
  if (!text) {
    Log::Error("Settings file " + Quoted(file_) + " cannot be read; stored settings read as empty");
    return;
  }
  const auto corrupt = [&](std::string_view why) {
    Log::Error("Settings file " + Quoted(file_) + " is corrupt (" + std::string(why) +
               "); stored settings read as empty");
  };
  const Json document = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return corrupt("not JSON");
  if (!document.is_object()) return corrupt("not a JSON object");

  std::map<std::string, std::int32_t, std::less<>> loaded;
  for (const auto& [key, value] : document.items()) {
    const auto number = AsInt32(value);
    if (!number) return corrupt("value of " + Json(key).dump() + " is not a 32-bit integer");
    loaded[key] = *number;
  }
  values_ = std::move(loaded);
}

void SettingsStore::Save() {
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
