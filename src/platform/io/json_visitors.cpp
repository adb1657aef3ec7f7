#include "platform/io/json_visitors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace gp::json_io {

namespace {
std::string FieldLabel(std::string_view field) {
  return field.empty() ? std::string("a list element") : "field \"" + std::string(field) + "\"";
}
std::string NumberText(double d) {
  if (std::isnan(d)) return "nan";
  return d > 0 ? "inf" : "-inf";
}
}  // namespace

Json FloatValue(float f, std::string_view field) {
  if (!std::isfinite(f)) {
    throw std::domain_error("cannot save " + FieldLabel(field) + ": the number " + NumberText(f) +
                            " is not finite");
  }
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, f);
  (void)ec;
  *end = '\0';
  return Json(std::strtod(text, nullptr));
}

bool NestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// ---- writer ---------------------------------------------------------------------------

JsonWriter::JsonWriter(Json& out, const RefCodec* codec, const Json* defaults)
    : current_(&out), codec_(codec), defaults_(defaults) {
  if (!out.is_object() && !out.is_array()) out = Json::object();
}

void JsonWriter::Put(std::string_view name, Json value) {
  if (current_->is_array()) {
    current_->push_back(std::move(value));
    return;
  }
  const std::string key(name);
  if (depth_ == 0 && defaults_) {
    auto it = defaults_->find(key);
    if (it != defaults_->end() && *it == value) return;
  }
  (*current_)[key] = std::move(value);
}

void JsonWriter::Double(std::string_view n, double& v) {
  if (!std::isfinite(v)) {
    throw std::domain_error("cannot save " + FieldLabel(n) + ": the number " + NumberText(v) +
                            " is not finite");
  }
  Put(n, v);
}
void JsonWriter::Vector2(std::string_view n, Vec2& v) {
  Put(n, Json::array({FloatValue(v.x, n), FloatValue(v.y, n)}));
}
void JsonWriter::Vector3(std::string_view n, Vec3& v) {
  Put(n, Json::array({FloatValue(v.x, n), FloatValue(v.y, n), FloatValue(v.z, n)}));
}
void JsonWriter::Vector4(std::string_view n, Vec4& v) {
  Put(n, Json::array(
             {FloatValue(v.x, n), FloatValue(v.y, n), FloatValue(v.z, n), FloatValue(v.w, n)}));
}
void JsonWriter::Rotation(std::string_view n, Quat& q) {
  Put(n, Json::array(
             {FloatValue(q.x, n), FloatValue(q.y, n), FloatValue(q.z, n), FloatValue(q.w, n)}));
}
void JsonWriter::ColorValue(std::string_view n, Color& c) {
  Put(n, Json::array(
             {FloatValue(c.r, n), FloatValue(c.g, n), FloatValue(c.b, n), FloatValue(c.a, n)}));
}
void JsonWriter::Reference(std::string_view n, RefAccess& ref) {
  Object* target = ref.Target();
  Put(n, codec_ && target ? codec_->writeRef(target) : Json(nullptr));
}
void JsonWriter::AssetRef(std::string_view n, AssetAccess& asset) {
  auto value = asset.Get();
  Put(n, codec_ && value ? codec_->writeAsset(value) : Json(nullptr));
}
void JsonWriter::List(std::string_view n, ListAccess& list) {
  Json array = Json::array();
  Json* saved = current_;
  current_ = &array;
  ++depth_;
  for (std::size_t i = 0; i < list.Size(); ++i)
    list.VisitElement(i, *this);
  --depth_;
  current_ = saved;
  Put(n, std::move(array));
}
void JsonWriter::Record(std::string_view n, RecordAccess& record) {
  Json object = Json::object();
  Json* saved = current_;
  current_ = &object;
  ++depth_;
  record.VisitFields(*this);
  --depth_;
  current_ = saved;
  Put(n, std::move(object));
}

// ---- reader ---------------------------------------------------------------------------

namespace {
const char* KindOf(const Json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "a list";
  return "an object";
}

// A number that a float field can hold: finite and within the float range, so it never
// turns into infinity on the way in.
bool FitsFloat(const Json& j) {
  const double d = j.get<double>();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

std::string OutOfFloatRange(const Json& j) {
  return "the number " + j.dump() + " is outside the range of a float";
}
}  // namespace

JsonReader::JsonReader(const Json& in, const RefCodec* codec, ReadBudget* budget)
    : current_(&in), codec_(codec), budget_(budget) {}

bool JsonReader::TakePixels(std::string_view n, std::uint64_t pixels) {
  if (!budget_) return true;
  if (pixels > budget_->pixelLimit - std::min(budget_->pixelsUsed, budget_->pixelLimit)) {
    Fail(n, "the file's pictures hold more than " + std::to_string(budget_->pixelLimit) +
                " pixels in all");
    return false;
  }
  budget_->pixelsUsed += pixels;
  return true;
}

const Json* JsonReader::Take(std::string_view name) {
  if (current_->is_array()) {
    return listIndex_ < current_->size() ? &(*current_)[listIndex_] : nullptr;
  }
  if (!current_->is_object()) return nullptr;
  auto it = current_->find(name);
  return it == current_->end() ? nullptr : &*it;
}

void JsonReader::Fail(std::string_view name, const std::string& what) {
  if (!error_.empty()) return;
  std::string where;
  for (const auto& part : path_)
    where += part + ".";
  if (current_->is_array()) {
    where += "[" + std::to_string(listIndex_) + "]";
  } else {
    where += std::string(name);
  }
  error_ = "field \"" + where + "\": " + what;
}

void JsonReader::Int(std::string_view n, std::int32_t& v) {
  const Json* j = Take(n);
  if (!j) return;
  if (!j->is_number_integer())
    return Fail(n, std::string("expected an integer, got ") + KindOf(*j));
  const auto wide = j->get<std::int64_t>();
  if (j->is_number_unsigned() && j->get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
    return Fail(n, "the integer does not fit 32 bits");
  if (wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max())
    return Fail(n, "the integer does not fit 32 bits");
  v = static_cast<std::int32_t>(wide);
}

void JsonReader::Int64(std::string_view n, std::int64_t& v) {
  const Json* j = Take(n);
  if (!j) return;
  if (!j->is_number_integer())
    return Fail(n, std::string("expected an integer, got ") + KindOf(*j));
  if (j->is_number_unsigned() &&
      j->get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return Fail(n, "the integer does not fit 64 bits");
  v = j->get<std::int64_t>();
}

void JsonReader::Float(std::string_view n, float& v) {
  const Json* j = Take(n);
  if (!j) return;
  if (!j->is_number()) return Fail(n, std::string("expected a number, got ") + KindOf(*j));
  if (!FitsFloat(*j)) return Fail(n, OutOfFloatRange(*j));
  v = j->get<float>();
}

void JsonReader::Double(std::string_view n, double& v) {
  const Json* j = Take(n);
  if (!j) return;
  if (!j->is_number()) return Fail(n, std::string("expected a number, got ") + KindOf(*j));
  if (!std::isfinite(j->get<double>())) return Fail(n, "the number is not finite");
  v = j->get<double>();
}

void JsonReader::Bool(std::string_view n, bool& v) {
  const Json* j = Take(n);
  if (!j) return;
  if (!j->is_boolean()) return Fail(n, std::string("expected true or false, got ") + KindOf(*j));
  v = j->get<bool>();
}

void JsonReader::String(std::string_view n, std::string& v) {
  const Json* j = Take(n);
  if (!j) return;
  if (!j->is_string()) return Fail(n, std::string("expected a text, got ") + KindOf(*j));
  v = j->get<std::string>();
}

bool JsonReader::Floats(std::string_view n, float* out, std::size_t count) {
  const Json* j = Take(n);
  if (!j) return false;
  if (!j->is_array() || j->size() != count) {
    Fail(n, "expected a list of " + std::to_string(count) + " numbers");
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!(*j)[i].is_number()) {
      Fail(n, "expected a list of " + std::to_string(count) + " numbers");
      return false;
    }
    if (!FitsFloat((*j)[i])) {
      Fail(n, OutOfFloatRange((*j)[i]));
      return false;
    }
  }
  for (std::size_t i = 0; i < count; ++i)
    out[i] = (*j)[i].get<float>();
  return true;
}

void JsonReader::Vector2(std::string_view n, Vec2& v) {
  float f[2];
  if (Floats(n, f, 2)) v = {f[0], f[1]};
}
void JsonReader::Vector3(std::string_view n, Vec3& v) {
  float f[3];
  if (Floats(n, f, 3)) v = {f[0], f[1], f[2]};
}
void JsonReader::Vector4(std::string_view n, Vec4& v) {
  float f[4];
  if (Floats(n, f, 4)) v = {f[0], f[1], f[2], f[3]};
}
void JsonReader::Rotation(std::string_view n, Quat& q) {
  float f[4];
  if (Floats(n, f, 4)) q = Quat(f[3], f[0], f[1], f[2]);
}
void JsonReader::ColorValue(std::string_view n, Color& c) {
  float f[4];
  if (Floats(n, f, 4)) c = {f[0], f[1], f[2], f[3]};
}

void JsonReader::Reference(std::string_view n, RefAccess& ref) {
  const Json* j = Take(n);
  if (!j) return;
  if (j->is_null()) {
    ref.Clear();
    return;
  }
  if (!codec_) return Fail(n, "references cannot be read here");
  std::shared_ptr<Object> target;
  std::string why;
  if (!codec_->readRef(*j, target, why)) return Fail(n, why);
  if (!ref.Assign(target)) Fail(n, "the reference names an object of another kind");
}

void JsonReader::AssetRef(std::string_view n, AssetAccess& asset) {
  const Json* j = Take(n);
  if (!j) return;
  if (j->is_null()) {
    asset.Assign(nullptr);
    return;
  }
  if (!codec_) return Fail(n, "assets cannot be read here");
  std::shared_ptr<Asset> value;
  std::string why;
  if (!codec_->readAsset(*j, value, why)) return Fail(n, why);
  if (!asset.Assign(value)) Fail(n, "the asset is of another kind");
}

void JsonReader::List(std::string_view n, ListAccess& list) {
  const Json* j = Take(n);
  if (!j) return;
  if (!j->is_array()) return Fail(n, std::string("expected a list, got ") + KindOf(*j));
  path_.push_back(current_->is_array() ? "[" + std::to_string(listIndex_) + "]" : std::string(n));
  const Json* saved = current_;
  const std::size_t savedIndex = listIndex_;
  list.Resize(j->size());
  current_ = j;
  for (std::size_t i = 0; i < j->size(); ++i) {
    listIndex_ = i;
    list.VisitElement(i, *this);
  }
  current_ = saved;
  listIndex_ = savedIndex;
  path_.pop_back();
}

void JsonReader::Record(std::string_view n, RecordAccess& record) {
  const Json* j = Take(n);
  if (!j) return;
  if (!j->is_object()) return Fail(n, std::string("expected an object, got ") + KindOf(*j));
  path_.push_back(current_->is_array() ? "[" + std::to_string(listIndex_) + "]" : std::string(n));
  const Json* saved = current_;
  const std::size_t savedIndex = listIndex_;
  current_ = j;
  record.VisitFields(*this);
  current_ = saved;
  listIndex_ = savedIndex;
  path_.pop_back();
}

}  // namespace gp::json_io
