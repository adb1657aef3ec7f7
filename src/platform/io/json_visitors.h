#pragma once
// The visitors that write fields into nlohmann JSON values and read them back.
// Only .cpp files of the engine include this header (nlohmann is slow to compile).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/asset.h"
#include "platform/core/fields.h"
#include "platform/io/field_reader.h"

namespace gp::json_io {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float. JSON has no
// infinity or NaN: a value that is not finite throws std::domain_error naming `field`,
// so no writer ever stores null in place of a number.
Json FloatValue(float f, std::string_view field = {});

// True when no list or object of the JSON text nests deeper than maxDepth. A scan of the
// raw text, for bounding the work of a loader before the text is parsed.
bool NestingWithin(std::string_view text, int maxDepth);

// A value of a document as the field reader sees it (an empty handle: no value).
class JsonValue {
 public:
  JsonValue() = default;
  explicit JsonValue(const Json* j) : j_(j) {}
  explicit operator bool() const { return j_ != nullptr; }
  const Json& json() const { return *j_; }
  bool is_null() const { return j_->is_null(); }
  bool is_boolean() const { return j_->is_boolean(); }
  bool is_number() const { return j_->is_number(); }
  bool is_number_integer() const { return j_->is_number_integer(); }
  bool is_number_unsigned() const { return j_->is_number_unsigned(); }
  bool is_string() const { return j_->is_string(); }
  bool is_array() const { return j_->is_array(); }
  bool is_object() const { return j_->is_object(); }
  std::int64_t Int64() const { return j_->get<std::int64_t>(); }
  std::uint64_t Uint64() const { return j_->get<std::uint64_t>(); }
  double Double() const { return j_->get<double>(); }
  float Single() const { return j_->get<float>(); }
  bool Boolean() const { return j_->get<bool>(); }
  std::string Text() const { return j_->get<std::string>(); }
  std::string Dump() const { return j_->dump(); }
  std::size_t Size() const { return j_->size(); }
  template <class Visit>
  void ForEachElement(Visit visit) const {
    for (std::size_t i = 0; i < j_->size(); ++i)
      visit(i, JsonValue(&(*j_)[i]));
  }
  JsonValue Find(std::string_view name) const {
    auto it = j_->find(name);
    return it == j_->end() ? JsonValue() : JsonValue(&*it);
  }

 private:
  const Json* j_ = nullptr;
};

// How references and assets become JSON and back; plain records have neither.
struct RefCodec {
  std::function<Json(Object*)> writeRef;
  std::function<Json(const std::shared_ptr<Asset>&)> writeAsset;
  // Returns false with an error for a reference that cannot be resolved.
  std::function<bool(const Json&, std::shared_ptr<Object>&, std::string&)> readRef;
  std::function<bool(const Json&, std::shared_ptr<Asset>&, std::string&)> readAsset;
};

class JsonWriter final : public FieldVisitor {
 public:
  explicit JsonWriter(Json& out, const RefCodec* codec = nullptr, const Json* defaults = nullptr);
  void Int(std::string_view n, std::int32_t& v) override { Put(n, v); }
  void Int64(std::string_view n, std::int64_t& v) override { Put(n, v); }
  void Float(std::string_view n, float& v) override { Put(n, FloatValue(v, n)); }
  void Double(std::string_view n, double& v) override;
  void Bool(std::string_view n, bool& v) override { Put(n, v); }
  void String(std::string_view n, std::string& v) override { Put(n, v); }
  void Vector2(std::string_view n, Vec2& v) override;
  void Vector3(std::string_view n, Vec3& v) override;
  void Vector4(std::string_view n, Vec4& v) override;
  void Rotation(std::string_view n, Quat& v) override;
  void ColorValue(std::string_view n, Color& v) override;
  void Reference(std::string_view n, RefAccess& ref) override;
  void AssetRef(std::string_view n, AssetAccess& asset) override;
  void List(std::string_view n, ListAccess& list) override;
  void Record(std::string_view n, RecordAccess& record) override;

 private:
  void Put(std::string_view name, Json value);
  Json* current_;
  const RefCodec* codec_;
  const Json* defaults_;
  int depth_ = 0;
};

inline bool ReadReference(const RefCodec& codec, const JsonValue& j, std::shared_ptr<Object>& out,
                          std::string& why) {
  return codec.readRef(j.json(), out, why);
}
inline bool ReadAssetReference(const RefCodec& codec, const JsonValue& j,
                               std::shared_ptr<Asset>& out, std::string& why) {
  return codec.readAsset(j.json(), out, why);
}

class JsonReader final : public FieldReader<JsonValue, RefCodec> {
 public:
  // Without a budget, pictures are bounded one by one only.
  explicit JsonReader(const Json& in, const RefCodec* codec = nullptr, ReadBudget* budget = nullptr)
      : FieldReader(JsonValue(&in), codec, budget) {}
};

}  // namespace gp::json_io
