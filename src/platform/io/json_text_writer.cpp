/*
 * Turns a record's fields into JSON text as they are visited. JsonTextWriter looks up a field's
 * default, drops the field if it is equal, and otherwise lets Begin write the comma and key before
 * the value is appended to the shared JsonText. The levels_ stack holds one entry per open list or
 * record, which decides whether keys are written and where commas go. Fields whose defaults cannot
 * be compared directly are first built by JsonWriter in a small document.
 */
#include "platform/io/json_text_writer.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace gp::json_io {

// The JSON library's serializer, writing into the text itself, so that every scalar comes
// out exactly as dumping a whole document writes it.
struct JsonText::Dumper {
  // The adapter keeps a reference to text, so the string must outlive the serializer; JsonText
  // declares text_ before dumper_ for this order of construction and destruction.
  explicit Dumper(std::string& text)
      : serializer(nlohmann::detail::output_adapter<char, std::string>(text), ' ') {}
  nlohmann::detail::serializer<Json> serializer;
};

// The texts of the floats written last, by their bits: a board writes the same few
// hundred positions, sizes and colours many thousand times, and finding the text of a float
// takes two conversions (its shortest decimal, read back as a double, then that double's
// shortest decimal as the library writes it).
struct JsonText::FloatCache {
  struct Slot {
    std::uint32_t bits = 0x7fc00000u;  // a NaN: never stored, so no slot starts out matching
    FloatText text;
  };
  static constexpr int kSlotBits = 11;
  std::array<Slot, std::size_t{1} << kSlotBits> slots;

  // Each float has exactly one possible slot, and a different float that lands there overwrites
  // it. The returned reference is therefore good only until the next call.
  const FloatText& Of(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // The top 11 bits of the 32-bit product give an index from 0 to 2047.
    Slot& slot = slots[(bits * 2654435761u) >> (32 - kSlotBits)];
    // Comparing bits instead of values keeps 0.0 and -0.0 apart, which have different texts.
    if (slot.bits != bits) {
      slot.bits = bits;
      Convert(value, slot.text);
    }
    return slot.text;
  }

  // What the serializer writes for the document number FloatValue makes of value.
  static void Convert(float value, FloatText& out) {
    // For 0.1f the shortest text is "0.1", which is read back as the double 0.1 and written as
    // "0.1". Widening the float directly would give 0.10000000149011612. A whole number such as
    // 1.0f goes from "1" to "1.0", the library's form.
    char shortest[32];
    const auto printed = std::to_chars(shortest, shortest + sizeof shortest, value);
    std::from_chars(shortest, printed.ptr, out.value);
    char text[64];
    const char* end = nlohmann::detail::to_chars(text, text + sizeof text, out.value);
    out.size = static_cast<std::uint8_t>(end - text);
    std::memcpy(out.text, text, out.size);
  }
};

JsonText::JsonText()
    : dumper_(std::make_unique<Dumper>(text_)), floats_(std::make_unique<FloatCache>()) {}
JsonText::~JsonText() = default;

void JsonText::Quoted(std::string_view text) {
  // Plain printable ASCII needs no escape; anything else goes through the serializer.
  bool plain = true;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up may need no escape, but the serializer must still check that they form
    // valid UTF-8.
    if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (!plain) return Value(Json(std::string(text)));
  text_.push_back('"');
  text_.append(text);
  text_.push_back('"');
}

void JsonText::Integer(long long value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text_.append(digits, result.ptr);
}

void JsonText::Float(float value, std::string_view field) {
  Raw(FloatOf(value, field).view());
}

const FloatText& JsonText::FloatOf(float value, std::string_view field) {
  // A value that is not finite must not reach the cache: the NaN that marks an unused slot would
  // match there and return an empty text.
  if (!std::isfinite(value)) (void)FloatValue(value, field);  // throws, naming the field
  return floats_->Of(value);
}

void JsonText::Value(const Json& value) {
  // The arguments ask for compact output with non-ASCII characters left unescaped, as a plain
  // dump() does.
  dumper_->serializer.dump(value, false, false, 0);
}

// ---- the writer ---------------------------------------------------------------------

JsonTextWriter::JsonTextWriter(JsonText& out, TextCodec& codec, const Json* defaults)
    : out_(out), codec_(codec), defaults_(defaults), levels_(1) {}

const Json* JsonTextWriter::DefaultOf(std::string_view name) const {
  // Defaults describe the outermost record only; inside a list or nested record a field of the
  // same name must not be compared with them.
  if (levels_.size() != 1 || !defaults_) return nullptr;
  auto it = defaults_->find(std::string(name));
  return it == defaults_->end() ? nullptr : &*it;
}

void JsonTextWriter::Begin(std::string_view name) {
  Level& level = levels_.back();
  // The count goes up even for the first entry, which gets no comma. List elements are counted too
  // but return before the key is written.
  if (level.count++ > 0) out_.Raw(',');
  if (level.isList) return;
  out_.Quoted(name);
  out_.Raw(':');
}

void JsonTextWriter::Open(char bracket, bool isList) {
  out_.Raw(bracket);
  levels_.push_back(Level{isList, 0});
}

void JsonTextWriter::Close(char bracket) {
  levels_.pop_back();
  out_.Raw(bracket);
}

// The temporary writer gets the same defaults and starts at depth 0, so it leaves holder empty
// exactly when the field equals its default. Nothing reaches the text before that is known.
template <class Visit>
void JsonTextWriter::ThroughDocument(std::string_view name, Visit visit) {
  Json holder = Json::object();
  JsonWriter writer(holder, codec_.json(), defaults_);
  visit(writer);
  if (holder.empty()) return;
  Begin(name);
  out_.Value(holder.front());
}

void JsonTextWriter::Int(std::string_view n, std::int32_t& v) {
  if (const Json* d = DefaultOf(n); d && *d == Json(v)) return;
  Begin(n);
  out_.Integer(v);
}

void JsonTextWriter::Int64(std::string_view n, std::int64_t& v) {
  if (const Json* d = DefaultOf(n); d && *d == Json(v)) return;
  Begin(n);
  out_.Integer(v);
}

void JsonTextWriter::Float(std::string_view n, float& v) {
  // The default is compared with the converted double, since documents store floats in that form:
  // 0.1f has to match 0.1. Converting first also means that a bad number throws before the key is
  // written.
  const FloatText& value = out_.FloatOf(v, n);
  if (const Json* d = DefaultOf(n); d && *d == Json(value.value)) return;
  Begin(n);
  out_.Raw(value.view());
}

void JsonTextWriter::Double(std::string_view n, double& v) {
  // JsonWriter refuses what is not finite; so does this.
  if (!std::isfinite(v)) {
    // The throwaway writer is used only for its exception, so both writers report the same error
    // for the field.
    Json holder = Json::object();
    JsonWriter(holder).Double(n, v);
  }
  if (const Json* d = DefaultOf(n); d && *d == Json(v)) return;
  Begin(n);
  out_.Value(Json(v));
}

void JsonTextWriter::Bool(std::string_view n, bool& v) {
  if (const Json* d = DefaultOf(n); d && *d == Json(v)) return;
  Begin(n);
  out_.Raw(v ? "true" : "false");
}

void JsonTextWriter::String(std::string_view n, std::string& v) {
  if (const Json* d = DefaultOf(n); d && d->is_string() && d->get_ref<const std::string&>() == v)
    return;
  Begin(n);
  out_.Quoted(v);
}

void JsonTextWriter::Floats(std::string_view n, const float* values, std::size_t count) {
  // The array limits count to 4. All numbers are converted before Begin, so an exception leaves no
  // half-written member in the text.
  FloatText numbers[4];  // copies: a later float may take the cache slot of an earlier one
  for (std::size_t i = 0; i < count; ++i)
    numbers[i] = out_.FloatOf(values[i], n);
  if (const Json* d = DefaultOf(n); d && d->is_array() && d->size() == count) {
    bool same = true;
    for (std::size_t i = 0; i < count && same; ++i)
      same = (*d)[i] == Json(numbers[i].value);
    if (same) return;
  }
  Begin(n);
  out_.Raw('[');
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out_.Raw(',');
    out_.Raw(numbers[i].view());
  }
  out_.Raw(']');
}

void JsonTextWriter::Vector2(std::string_view n, Vec2& v) {
  const float f[] = {v.x, v.y};
  Floats(n, f, 2);
}
void JsonTextWriter::Vector3(std::string_view n, Vec3& v) {
  const float f[] = {v.x, v.y, v.z};
  Floats(n, f, 3);
}
void JsonTextWriter::Vector4(std::string_view n, Vec4& v) {
  const float f[] = {v.x, v.y, v.z, v.w};
  Floats(n, f, 4);
}
void JsonTextWriter::Rotation(std::string_view n, Quat& q) {
  const float f[] = {q.x, q.y, q.z, q.w};
  Floats(n, f, 4);
}
void JsonTextWriter::ColorValue(std::string_view n, Color& c) {
  const float f[] = {c.r, c.g, c.b, c.a};
  Floats(n, f, 4);
}

void JsonTextWriter::Reference(std::string_view n, RefAccess& ref) {
  const Json* d = DefaultOf(n);
  if (d && !d->is_null()) {
    return ThroughDocument(n, [&](JsonWriter& w) { w.Reference(n, ref); });
  }
  // Only WriteRef can tell whether a target is stored as null, and the key has to be written
  // before it is asked. The size and count are kept to undo that.
  const std::size_t start = out_.size();
  const std::size_t countBefore = levels_.back().count;
  Begin(n);
  Object* target = ref.Target();
  if (target && codec_.WriteRef(*target, out_)) return;
  if (const std::string name = target ? std::string() : ref.PendingTemplateName(); !name.empty()) {
    out_.Raw(R"({"template":)");
    out_.Quoted(name);
    out_.Raw('}');
    return;
  }
  if (d) {  // null, as the default is
    // With "a":1 already written, Begin added ,"b": and raised the count to 2. Cutting the text
    // and restoring the count to 1 keeps the next comma correct.
    out_.Truncate(start);
    levels_.back().count = countBefore;
    return;
  }
  out_.Raw("null");
}

void JsonTextWriter::AssetRef(std::string_view n, AssetAccess& asset) {
  const Json* d = DefaultOf(n);
  if (d && !d->is_null()) {
    return ThroughDocument(n, [&](JsonWriter& w) { w.AssetRef(n, asset); });
  }
  const auto value = asset.Get();
  // A default that gets this far is null, so a missing asset equals it and is left out.
  if (!value && d) return;
  Begin(n);
  if (value) {
    codec_.WriteAsset(value, out_);
  } else {
    out_.Raw("null");
  }
}

void JsonTextWriter::List(std::string_view n, ListAccess& list) {
  if (const Json* d = DefaultOf(n)) {
    // An empty default needs only a size check; any other has to be compared element by element,
    // which the document route does.
    if (!(d->is_array() && d->empty())) {
      return ThroughDocument(n, [&](JsonWriter& w) { w.List(n, list); });
    }
    if (list.Size() == 0) return;
  }
  Begin(n);
  Open('[', true);
  // Elements come back through this same visitor, where the list's level makes Begin leave out
  // names.
  for (std::size_t i = 0; i < list.Size(); ++i)
    list.VisitElement(i, *this);
  Close(']');
}

void JsonTextWriter::Record(std::string_view n, RecordAccess& record) {
  // Comparing with a default takes the whole record, so it is built as a document first. Nested
  // records have no default and are written directly.
  if (DefaultOf(n)) {
    return ThroughDocument(n, [&](JsonWriter& w) { w.Record(n, record); });
  }
  Begin(n);
  Open('{', false);
  record.VisitFields(*this);
  Close('}');
}

}  // namespace gp::json_io
