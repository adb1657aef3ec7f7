#pragma once
// Reading fields from JSON values, whatever holds them (a document, or the flat values of
// a file being loaded): one reader, so that every holder takes the same values and refuses
// the others with the same messages. Only .cpp files of the engine include this header.
//
// A Value is a small handle with the queries of a document value: is_null, is_boolean,
// is_number, is_number_integer, is_number_unsigned, is_string, is_array, is_object;
// Int64, Uint64, Double, Single (what get<T> of a document gives), Boolean, Text; Size and
// ForEachElement for lists; Find(name) for members (an empty handle when absent); Dump (the
// document's text of the value, for messages). ReadReference and ReadAssetReference
// resolve references through the Codec.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/io/float_range.h"

namespace gp::json_io {

namespace reading {
inline const char* KindOf(const auto& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "a list";
  return "an object";
}

// A number that a float field can hold: one that rounds to a finite float, so it never
// turns into infinity on the way in.
inline bool FitsFloat(const auto& j) {
  return RoundsToFiniteFloat(j.Double());
}

inline std::string OutOfFloatRange(const auto& j) {
  return "the number " + j.Dump() + " is outside the range of a float";
}
}  // namespace reading

// The budget of decoded pixels that the pictures of one file may hold together.
struct ReadBudget {
  std::uint64_t pixelLimit = 0;
  std::uint64_t pixelsUsed = 0;
};

template <class Value, class Codec>
class FieldReader : public FieldVisitor {
 public:
  // Without a budget, pictures are bounded one by one only.
  // A list in place of a record is read as a document is: every field takes its first
  // element.
  explicit FieldReader(Value in, const Codec* codec = nullptr, ReadBudget* budget = nullptr)
      : current_(in), inList_(in.is_array()), codec_(codec), budget_(budget) {
    if (inList_ && in.Size() > 0)
      in.ForEachElement([&](std::size_t i, const Value& e) {
        if (i == 0) element_ = e;
      });
  }
  bool IsLoading() const override { return true; }
  void Invalid(std::string_view n, const std::string& why) override { Fail(n, why); }

  bool TakePixels(std::string_view n, std::uint64_t pixels) override {
    if (!budget_) return true;
    if (pixels > budget_->pixelLimit - std::min(budget_->pixelsUsed, budget_->pixelLimit)) {
      Fail(n, "the file's pictures hold more than " + std::to_string(budget_->pixelLimit) +
                  " pixels in all");
      return false;
    }
    budget_->pixelsUsed += pixels;
    return true;
  }

  void Int(std::string_view n, std::int32_t& v) override {
    const Value j = Take(n);
    if (!j) return;
    if (!j.is_number_integer())
      return Fail(n, std::string("expected an integer, got ") + reading::KindOf(j));
    const auto wide = j.Int64();
    if (j.is_number_unsigned() && j.Uint64() > static_cast<std::uint64_t>(INT32_MAX))
      return Fail(n, "the integer does not fit 32 bits");
    if (wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
      return Fail(n, "the integer does not fit 32 bits");
    v = static_cast<std::int32_t>(wide);
  }

  void Int64(std::string_view n, std::int64_t& v) override {
    const Value j = Take(n);
    if (!j) return;
    if (!j.is_number_integer())
      return Fail(n, std::string("expected an integer, got ") + reading::KindOf(j));
    if (j.is_number_unsigned() &&
        j.Uint64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return Fail(n, "the integer does not fit 64 bits");
    v = j.Int64();
  }

  void Float(std::string_view n, float& v) override {
    const Value j = Take(n);
    if (!j) return;
    if (!j.is_number()) return Fail(n, std::string("expected a number, got ") + reading::KindOf(j));
    if (!reading::FitsFloat(j)) return Fail(n, reading::OutOfFloatRange(j));
    v = j.Single();
  }

  void Double(std::string_view n, double& v) override {
    const Value j = Take(n);
    if (!j) return;
    if (!j.is_number()) return Fail(n, std::string("expected a number, got ") + reading::KindOf(j));
    if (!std::isfinite(j.Double())) return Fail(n, "the number is not finite");
    v = j.Double();
  }

  void Bool(std::string_view n, bool& v) override {
    const Value j = Take(n);
    if (!j) return;
    if (!j.is_boolean())
      return Fail(n, std::string("expected true or false, got ") + reading::KindOf(j));
    v = j.Boolean();
  }

  void String(std::string_view n, std::string& v) override {
    const Value j = Take(n);
    if (!j) return;
    if (!j.is_string()) return Fail(n, std::string("expected a text, got ") + reading::KindOf(j));
    v = j.Text();
  }

  void Vector2(std::string_view n, Vec2& v) override {
    float f[2];
    if (Floats(n, f, 2)) v = {f[0], f[1]};
  }
  void Vector3(std::string_view n, Vec3& v) override {
    float f[3];
    if (Floats(n, f, 3)) v = {f[0], f[1], f[2]};
  }
  void Vector4(std::string_view n, Vec4& v) override {
    float f[4];
    if (Floats(n, f, 4)) v = {f[0], f[1], f[2], f[3]};
  }
  void Rotation(std::string_view n, Quat& q) override {
    float f[4];
    if (Floats(n, f, 4)) q = Quat(f[3], f[0], f[1], f[2]);
  }
  void ColorValue(std::string_view n, Color& c) override {
    float f[4];
    if (Floats(n, f, 4)) c = {f[0], f[1], f[2], f[3]};
  }

  void Reference(std::string_view n, RefAccess& ref) override {
    const Value j = Take(n);
    if (!j) return;
    if (j.is_null()) {
      ref.Clear();
      return;
    }
    if (!codec_) return Fail(n, "references cannot be read here");
    if (j.is_object() && !j.Find("ref") && !j.Find("component")) {
      if (const Value name = j.Find("template"); name && name.is_string()) {
        std::string why;
        if (ref.AssignTemplateName(name.Text(), why)) return;
        if (!why.empty()) return Fail(n, why);
      }
    }
    std::shared_ptr<Object> target;
    std::string why;
    if (!ReadReference(*codec_, j, target, why)) return Fail(n, why);
    if (!ref.Assign(target)) Fail(n, "the reference names an object of another kind");
  }

  void AssetRef(std::string_view n, AssetAccess& asset) override {
    const Value j = Take(n);
    if (!j) return;
    if (j.is_null()) {
      asset.Assign(nullptr);
      return;
    }
    if (!codec_) return Fail(n, "assets cannot be read here");
    std::shared_ptr<Asset> value;
    std::string why;
    if (!ReadAssetReference(*codec_, j, value, why)) return Fail(n, why);
    if (!asset.Assign(value)) Fail(n, "the asset is of another kind");
  }

  void List(std::string_view n, ListAccess& list) override {
    const Value j = Take(n);
    if (!j) return;
    if (!j.is_array()) return Fail(n, std::string("expected a list, got ") + reading::KindOf(j));
    path_.push_back(inList_ ? "[" + std::to_string(listIndex_) + "]" : std::string(n));
    const Level saved = Save();
    list.Resize(j.Size());
    current_ = j;
    inList_ = true;
    j.ForEachElement([&](std::size_t i, const Value& element) {
      listIndex_ = i;
      element_ = element;
      list.VisitElement(i, *this);
    });
    Restore(saved);
    path_.pop_back();
  }

  void Record(std::string_view n, RecordAccess& record) override {
    const Value j = Take(n);
    if (!j) return;
    if (!j.is_object())
      return Fail(n, std::string("expected an object, got ") + reading::KindOf(j));
    path_.push_back(inList_ ? "[" + std::to_string(listIndex_) + "]" : std::string(n));
    const Level saved = Save();
    current_ = j;
    inList_ = false;
    record.VisitFields(*this);
    Restore(saved);
    path_.pop_back();
  }

  // The first error met, e.g. "field \"count\": expected an integer, got a string".
  const std::string& error() const { return error_; }

 private:
  // Where the reader stands: the record or list being read and, in a list, the element.
  struct Level {
    Value current;
    Value element;
    bool inList;
    std::size_t listIndex;
  };
  Level Save() const { return {current_, element_, inList_, listIndex_}; }
  void Restore(const Level& level) {
    current_ = level.current;
    element_ = level.element;
    inList_ = level.inList;
    listIndex_ = level.listIndex;
  }

  Value Take(std::string_view name) const {
    if (inList_) return element_;
    if (!current_.is_object()) return Value();
    return current_.Find(name);
  }

  bool Floats(std::string_view n, float* out, std::size_t count) {
    const Value j = Take(n);
    if (!j) return false;
    if (!j.is_array() || j.Size() != count) {
      Fail(n, "expected a list of " + std::to_string(count) + " numbers");
      return false;
    }
    Value numbers[4];
    j.ForEachElement([&](std::size_t i, const Value& element) { numbers[i] = element; });
    for (std::size_t i = 0; i < count; ++i) {
      if (!numbers[i].is_number()) {
        Fail(n, "expected a list of " + std::to_string(count) + " numbers");
        return false;
      }
      if (!reading::FitsFloat(numbers[i])) {
        Fail(n, reading::OutOfFloatRange(numbers[i]));
        return false;
      }
    }
    for (std::size_t i = 0; i < count; ++i)
      out[i] = numbers[i].Single();
    return true;
  }

  void Fail(std::string_view name, const std::string& what) {
    if (!error_.empty()) return;
    std::string where;
    for (const auto& part : path_)
      where += part + ".";
    if (inList_) {
      where += "[" + std::to_string(listIndex_) + "]";
    } else {
      where += std::string(name);
    }
    error_ = "field \"" + where + "\": " + what;
  }

  Value current_;
  Value element_;
  bool inList_ = false;
  const Codec* codec_;
  ReadBudget* budget_;
  std::vector<std::string> path_;
  std::string error_;
  std::size_t listIndex_ = 0;
};

}  // namespace gp::json_io
