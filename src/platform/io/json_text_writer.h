#pragma once
// Writing fields straight into JSON text, without building a document first: the text is
// exactly what dumping the document that JsonWriter builds gives (same keys in the same
// order, same numbers, same escapes, fields equal to the defaults left out), for a
// fraction of the time and memory. Only .cpp files of the engine include this header.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/json_visitors.h"

namespace gp::json_io {

// A float as FloatValue stores it: the number of the document and its text.
struct FloatText {
  double value = 0;
  std::uint8_t size = 0;
  char text[27] = {};
  std::string_view view() const { return {text, size}; }
};

// A growing JSON text whose scalars are formatted as the JSON library's own serializer
// formats them.
class JsonText {
 public:
  JsonText();
  ~JsonText();
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  std::string& text() { return text_; }
  std::size_t size() const { return text_.size(); }
  void Reserve(std::size_t size) { text_.reserve(size); }
  // Drops everything written after `size` characters.
  void Truncate(std::size_t size) { text_.resize(size); }

  void Raw(std::string_view text) { text_.append(text); }
  void Raw(char c) { text_.push_back(c); }
  // A quoted, escaped text; throws as dumping does for text that is not UTF-8.
  void Quoted(std::string_view text);
  void Integer(long long value);
  // A float as FloatValue stores it; throws std::domain_error for one that is not finite.
  void Float(float value, std::string_view field);
  // The same, not written; throws likewise.
  const FloatText& FloatOf(float value, std::string_view field);
  // Any value of a document.
  void Value(const Json& value);

 private:
  struct Dumper;
  struct FloatCache;
  std::string text_;
  std::unique_ptr<Dumper> dumper_;
  std::unique_ptr<FloatCache> floats_;
};

// How references and assets are written as text. A codec that also offers the document
// form (json) lets fields whose defaults are not plainly comparable be decided as
// JsonWriter decides them.
class TextCodec {
 public:
  virtual ~TextCodec() = default;
  // Writes the reference to target, or returns false, writing nothing, when it is stored
  // as null.
  virtual bool WriteRef(Object& target, JsonText& out) = 0;
  virtual void WriteAsset(const std::shared_ptr<Asset>& asset, JsonText& out) = 0;
  virtual const RefCodec* json() const = 0;
};

class JsonTextWriter final : public FieldVisitor {
 public:
  // Writes the fields of one record as the members of a JSON object (without its braces)
  // into out. defaults: as for JsonWriter, the fields of a fresh record, left out where
  // equal.
  JsonTextWriter(JsonText& out, TextCodec& codec, const Json* defaults = nullptr);
  // Whether any member was written.
  bool wroteAny() const { return levels_.front().count > 0; }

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

 private:
  // The default of a member of the outermost record, or nullptr.
  const Json* DefaultOf(std::string_view name) const;
  // Starts a member (its key) or a list element.
  void Begin(std::string_view name);
  void Floats(std::string_view name, const float* values, std::size_t count);
  // Decides the member as JsonWriter does, through a document.
  template <class Visit>
  void ThroughDocument(std::string_view name, Visit visit);
  void Open(char bracket, bool isList);
  void Close(char bracket);

  JsonText& out_;
  TextCodec& codec_;
  const Json* defaults_;
  struct Level {
    bool isList = false;
    std::size_t count = 0;  // members or elements written so far
  };
  std::vector<Level> levels_;  // the outermost record first
};

}  // namespace gp::json_io
