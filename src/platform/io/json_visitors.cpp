/*
 * Builds a JSON document from visited fields, with helpers that convert floats and limit nesting.
 * Field visits end in Put, which appends to current_ when it is a list and otherwise sets a key.
 * For a nested list or record, current_ points to a local value while the children fill it, then
 * returns to the parent, which receives the finished value. depth_ follows this nesting, so
 * defaults are applied to outermost fields only.
 */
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
// Expects a number that is not finite; any positive one would come out as "inf".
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
  // The buffer leaves room after the digits for the terminator strtod needs. For 0.3f the text
  // "0.3" becomes the double 0.3, where a plain widening would store 0.30000001192092896.
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, f);
  (void)ec;
  *end = '\0';
  return Json(std::strtod(text, nullptr));
}

// Brackets inside strings are ignored. With maxDepth 2, [[1]] passes and [[[1]]] fails at its
// third bracket. Whether brackets match is left to the parser.
bool NestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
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
  // An existing object or list is kept and added to; anything else is replaced by an empty object.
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
  // The template name is asked for only when there is no target, and it is written even without a
  // codec.
  if (const std::string name = target ? std::string() : ref.PendingTemplateName(); !name.empty())
    return Put(n, Json{{"template", name}});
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
  // Depth and current_ must be restored before Put, so that the finished list goes into its parent
  // and, at the outermost level, is compared with its default as a whole.
  --depth_;
  current_ = saved;
  Put(n, std::move(array));
}
void JsonWriter::Record(std::string_view n, RecordAccess& record) {
  Json object = Json::object();
  Json* saved = current_;
  current_ = &object;
  ++depth_;
  // Inner fields are all written, even those equal to a default: if only x differs in an outermost
  // record of x and y, both are stored.
  record.VisitFields(*this);
  --depth_;
  current_ = saved;
  Put(n, std::move(object));
}

}  // namespace gp::json_io
