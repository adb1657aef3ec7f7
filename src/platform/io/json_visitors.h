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

namespace gp::json_io {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float. JSON has no
// infinity or NaN: a value that is not finite throws std::domain_error naming `field`,
// so no writer ever stores null in place of a number.
Json FloatValue(float f, std::string_view field = {});

// True when no list or object of the JSON text nests deeper than maxDepth. A scan of the
// raw text, for bounding the work of a loader before the text is parsed.
bool NestingWithin(std::string_view text, int maxDepth);

// The decoded pixels that the pictures of one file may hold together.
struct ReadBudget {
  std::uint64_t pixelLimit = 0;
  std::uint64_t pixelsUsed = 0;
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

class JsonReader final : public FieldVisitor {
 public:
  // Without a budget, pictures are bounded one by one only.
  explicit JsonReader(const Json& in, const RefCodec* codec = nullptr,
                      ReadBudget* budget = nullptr);
  bool IsLoading() const override { return true; }
  void Invalid(std::string_view n, const std::string& why) override { Fail(n, why); }
  bool TakePixels(std::string_view n, std::uint64_t pixels) override;
  void Int(std::string_view n, std::int32_t& v) override;
  void Int64(std::string_view n, std::int64_t& v) override;
  void Float(std::string_view n, float& v) override;
  void Double(std::string_view n, double& v) override;
  void Bool(std::string_view n, bool& v) override;
  void String(std::string_view n, std::string& v) override;
  void Vector2(std::string_view n, Vec2& v) override;
  void Vector3(std::string_view n, Vec3& v) override;
  void Vector4(std::string_view n, Vec4& v) override;
  void Rotation(std::string_view n, Quat& v) override;
  void ColorValue(std::string_view n, Color& v) override;
  void Reference(std::string_view n, RefAccess& ref) override;
  void AssetRef(std::string_view n, AssetAccess& asset) override;
  void List(std::string_view n, ListAccess& list) override;
  void Record(std::string_view n, RecordAccess& record) override;

  // The first error met, e.g. "field \"count\": expected an integer, got a string".
  const std::string& error() const { return error_; }

 private:
  const Json* Take(std::string_view name);
  bool Floats(std::string_view name, float* out, std::size_t count);
  void Fail(std::string_view name, const std::string& what);
  const Json* current_;
  const RefCodec* codec_;
  ReadBudget* budget_;
  std::vector<std::string> path_;
  std::string error_;
  std::size_t listIndex_ = 0;
};

}  // namespace gp::json_io
