#pragma once
// Saves any record that lists its fields to a file of the persistent data folder and loads
// it back. The file "<persistent data folder>/<saveName>.save" holds, from the outside in:
// an MS-NRBF stream of one string, that string being the Base64 text of the UTF-8 bytes of
// the record's compact JSON (fields in declaration order).
//
//   GameSaver::Save("progress", progress);
//   Progress p = GameSaver::Load<Progress>("progress");          // Progress{} when unreadable
//   auto maybe = GameSaver::Load<std::optional<Progress>>("x");  // std::nullopt when unreadable
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/serialization.h"

namespace gp {

class GameSaver {
 public:
  // Writes the record, replacing any earlier save of the name, then logs the path (info).
  // Failures are not caught: FileError when the file cannot be written (an earlier save of
  // the name is then left as it was), nlohmann's exception for a text that is not UTF-8,
  // std::domain_error for a number that is not finite (JSON cannot hold it).
  template <FieldRecord T>
  static void Save(std::string_view saveName, const T& saveData) {
    T copy = saveData;
    WriteSave(saveName, ToJson(copy));
  }

  // Logs the path (info) and reads the record back. Without a file, or when the file is not
  // an MS-NRBF string of Base64 of UTF-8 JSON of the record, the result is the default:
  // T{} for a record, std::nullopt for std::optional<T>. Nothing else is logged.
  template <class T>
  static T Load(std::string_view saveName) {
    if constexpr (IsOptional<T>::value) {
      typename T::value_type record{};
      if (LoadInto(saveName, record)) return record;
      return std::nullopt;
    } else {
      T record{};
      if (LoadInto(saveName, record)) return record;
      return T{};
    }
  }

  // "<persistent data folder>/<saveName>.save", joined as plain text.
  static std::filesystem::path PathOf(std::string_view saveName);

  // The two halves of the file format, for records and for tests.
  static void WriteSave(std::string_view saveName, std::string_view json);
  // The file's bytes for the JSON text (its Base64 in an MS-NRBF string stream).
  static std::vector<std::uint8_t> Encode(std::string_view json);
  // The JSON text of the save, or nothing; logs the path either way. Only a regular file
  // of at most kMaxSaveBytes is read; when there is a file that cannot be used, *why (if
  // given) says what is wrong with it, and stays empty when there is no file at all.
  static std::optional<std::string> ReadSave(std::string_view saveName, std::string* why = nullptr);
  static constexpr std::uintmax_t kMaxSaveBytes = 16u << 20;

 private:
  template <class T>
  struct IsOptional : std::false_type {};
  template <class T>
  struct IsOptional<std::optional<T>> : std::true_type {};

  template <FieldRecord T>
  static bool LoadInto(std::string_view saveName, T& record) {
    const auto json = ReadSave(saveName);
    return json && FromJson(*json, record);
  }
};

}  // namespace gp
