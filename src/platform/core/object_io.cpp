#include "platform/engine.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/object_map.h"
#include "platform/files.h"
#include "platform/io/compact_events.h"
#include "platform/io/float_range.h"
#include "platform/io/json_tape.h"
#include "platform/io/json_text_writer.h"
#include "platform/io/json_visitors.h"

namespace gp {
namespace {

using json_io::Json;
constexpr const char* kFormat = "gempaint-objects";
constexpr int kVersion = 1;

// ---- saving ---------------------------------------------------------------------------

// Writes the file's text as it goes, without a document of the whole file: the objects are
// written while the assets they use are gathered, then the head and the assets go before
// them.
class Saver final : public json_io::TextCodec {
 public:
  Saver(Engine& engine) : library_(engine.Service<TemplateLibrary>()) {
    codec_.writeRef = [this](Object* target) { return WriteRefJson(target); };
    codec_.writeAsset = [this](const std::shared_ptr<Asset>& asset) {
      return Json{{"asset", AssetId(asset)}};
    };
  }

  // The head and the assets (the text before the objects) and the objects' text.
  struct Parts {
    std::string head;
    std::string objects;
  };

  Parts Save(const std::vector<GameObject*>& roots) {
    std::size_t count = 0;
    for (GameObject* root : roots)
      count += CountForIds(*root);
    ids_ = std::make_unique<ObjectMap<int>>(count);
    for (GameObject* root : roots)
      AssignIds(*root);
    // A board takes about a hundred characters per object and component: room for more
    // than that costs nothing until it is written, and growing the text copies it again.
    objects_.Reserve(count * 160);
    objects_.Raw('[');
    for (std::size_t i = 0; i < roots.size(); ++i) {
      if (i) objects_.Raw(',');
      WriteObject(*roots[i]);
    }
    objects_.Raw("]}");
    json_io::JsonText head;
    head.Raw(R"({"format":)");
    head.Quoted(kFormat);
    head.Raw(R"(,"version":)");
    head.Integer(kVersion);
    head.Raw(R"(,"assets":)");
    head.Value(assets_);
    head.Raw(R"(,"objects":)");
    return {std::move(head.text()), std::move(objects_.text())};
  }

  bool WriteRef(Object& target, json_io::JsonText& out) override {
    if (const int* id = ids_->Find(&target)) {
      out.Raw(R"({"ref":)");
      out.Integer(*id);
      out.Raw('}');
      return true;
    }
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
      const std::string name = library_.NameOf(*object);
      if (name.empty()) return false;
      out.Raw(R"({"template":)");
      out.Quoted(name);
      out.Raw('}');
      return true;
    }
    if (auto* component = dynamic_cast<Component*>(&target)) {
      const std::string name = library_.NameOf(component->gameObject());
      if (name.empty()) return false;
      out.Raw(R"({"template":)");
      out.Quoted(name);
      out.Raw(R"(,"component":)");
      out.Quoted(component->TypeName());
      out.Raw('}');
      return true;
    }
    return false;
  }

  void WriteAsset(const std::shared_ptr<Asset>& asset, json_io::JsonText& out) override {
    const int id = AssetId(asset);
    out.Raw(R"({"asset":)");
    out.Integer(id);
    out.Raw('}');
  }

  const json_io::RefCodec* json() const override { return &codec_; }

 private:
  static std::size_t CountForIds(GameObject& object) {
    std::size_t count = 1 + object.Components().size();
    for (int i = 0; i < object.transform().childCount(); ++i)
      count += CountForIds(object.transform().GetChild(i).gameObject());
    return count;
  }

  // Ids in the order of the file: an object, its components, then its children.
  void AssignIds(GameObject& object) {
    ids_->Insert(&object, nextId_++);
    for (auto& component : object.Components()) {
      if (!component->IsDestroyed()) ids_->Insert(component.get(), nextId_++);
    }
    for (int i = 0; i < object.transform().childCount(); ++i)
      AssignIds(object.transform().GetChild(i).gameObject());
  }

  Json WriteRefJson(Object* target) {
    json_io::JsonText text;
    if (!WriteRef(*target, text)) return Json(nullptr);
    return Json::parse(text.text());
  }

  // The asset's id in this file, its entry made on first use.
  int AssetId(const std::shared_ptr<Asset>& asset) {
    if (auto it = assetIds_.find(asset.get()); it != assetIds_.end()) return it->second;
    const int id = static_cast<int>(assetIds_.size()) + 1;
    assetIds_[asset.get()] = id;
    keepAlive_.push_back(asset);
    Json entry = Json::object();
    entry["id"] = id;
    entry["type"] = std::string(asset->AssetType());
    if (!asset->name.empty()) entry["name"] = asset->name;
    const std::size_t slot = assets_.size();
    assets_.push_back(Json());
    if (!asset->sourcePath.empty()) {
      entry["file"] = asset->sourcePath;
    } else {
      Json fields = Json::object();
      json_io::JsonWriter writer(fields, &codec_);
      asset->Fields(writer);
      entry["fields"] = std::move(fields);
    }
    assets_[slot] = std::move(entry);
    return id;
  }

  const Json* DefaultsOf(const Component& component) {
    const std::string_view type = component.TypeName();
    if (auto it = defaults_.find(type); it != defaults_.end()) return &it->second;
    auto fresh = ComponentRegistry::Create(type);
    if (!fresh) return nullptr;
    Json fields = Json::object();
    json_io::JsonWriter writer(fields, &codec_);
    fresh->Fields(writer);
    return &defaults_.emplace(std::string(type), std::move(fields)).first->second;
  }

  void Floats(const char* key, std::initializer_list<float> values) {
    objects_.Raw(",\"");
    objects_.Raw(key);
    objects_.Raw("\":[");
    bool first = true;
    for (const float value : values) {
      if (!first) objects_.Raw(',');
      first = false;
      objects_.Float(value, key);
    }
    objects_.Raw(']');
  }

  void WriteComponent(Component& component) {
    json_io::JsonText& out = objects_;
    out.Raw(R"({"id":)");
    out.Integer(*ids_->Find(&component));
    out.Raw(R"(,"type":)");
    out.Quoted(component.TypeName());
    if (!component.enabled()) out.Raw(R"(,"enabled":false)");
    const std::size_t beforeFields = out.size();
    out.Raw(R"(,"fields":{)");
    json_io::JsonTextWriter writer(out, *this, DefaultsOf(component));
    try {
      component.Fields(writer);
    } catch (const std::domain_error& e) {
      throw std::domain_error(std::string(component.TypeName()) + " on \"" +
                              component.gameObject().name + "\": " + e.what());
    }
    if (writer.wroteAny()) {
      out.Raw('}');
    } else {
      out.Truncate(beforeFields);
    }
    out.Raw('}');
  }

  void WriteObject(GameObject& object) {
    json_io::JsonText& out = objects_;
    out.Raw(R"({"id":)");
    out.Integer(*ids_->Find(&object));
    out.Raw(R"(,"name":)");
    out.Quoted(object.name);
    if (object.tag != "Untagged") {
      out.Raw(R"(,"tag":)");
      out.Quoted(object.tag);
    }
    if (object.layer() != 0) {
      out.Raw(R"(,"layer":)");
      out.Integer(object.layer());
    }
    if (!object.activeSelf()) out.Raw(R"(,"active":false)");
    const Transform& t = object.transform();
    if (const Vec3 p = t.localPosition(); p != Vec3(0)) Floats("position", {p.x, p.y, p.z});
    if (const Quat q = t.localRotation(); q != Quat(1, 0, 0, 0))
      Floats("rotation", {q.x, q.y, q.z, q.w});
    if (const Vec3 s = t.localScale(); s != Vec3(1)) Floats("scale", {s.x, s.y, s.z});
    bool anyComponent = false;
    for (auto& component : object.Components()) {
      if (component->IsDestroyed()) continue;
      out.Raw(anyComponent ? "," : R"(,"components":[)");
      anyComponent = true;
      WriteComponent(*component);
    }
    if (anyComponent) out.Raw(']');
    if (t.childCount() > 0) {
      out.Raw(R"(,"children":[)");
      for (int i = 0; i < t.childCount(); ++i) {
        if (i) out.Raw(',');
        WriteObject(t.GetChild(i).gameObject());
      }
      out.Raw(']');
    }
    out.Raw('}');
  }

  TemplateLibrary& library_;
  json_io::RefCodec codec_;
  std::unique_ptr<ObjectMap<int>> ids_;
  int nextId_ = 1;
  std::unordered_map<const Asset*, int> assetIds_;
  std::vector<std::shared_ptr<Asset>> keepAlive_;
  Json assets_ = Json::array();
  // By type name, found by a view of the name.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  std::unordered_map<std::string, Json, NameHash, std::equal_to<>> defaults_;
  json_io::JsonText objects_;
};

// ---- loading --------------------------------------------------------------------------

struct LoadFailure {
  std::string message;
};

using json_io::JsonTape;
using json_io::JsonValue;
using json_io::TapeValue;

// What a document says when a value is read as a type it is not (the same texts, so that
// a file is refused with the same words however it is held).
const char* TypeNameOf(const TapeValue& j) {
  switch (j.kind()) {
    case JsonTape::Kind::Null:
      return "null";
    case JsonTape::Kind::Boolean:
      return "boolean";
    case JsonTape::Kind::String:
    case JsonTape::Kind::Key:
      return "string";
    case JsonTape::Kind::Array:
      return "array";
    case JsonTape::Kind::Object:
      return "object";
    default:
      return "number";
  }
}

[[noreturn]] void TypeError(int id, const std::string& what) {
  throw LoadFailure{"[json.exception.type_error." + std::to_string(id) + "] " + what};
}

// j's member `key` as a text, or fallback when absent (as a document's value()).
std::string TextOr(const TapeValue& j, std::string_view key, std::string_view fallback) {
  if (!j.is_object()) TypeError(306, std::string("cannot use value() with ") + TypeNameOf(j));
  const TapeValue member = j.Find(key);
  if (!member) return std::string(fallback);
  if (!member.is_string())
    TypeError(302, std::string("type must be string, but is ") + TypeNameOf(member));
  return member.Text();
}

bool BoolOr(const TapeValue& j, std::string_view key, bool fallback) {
  if (!j.is_object()) TypeError(306, std::string("cannot use value() with ") + TypeNameOf(j));
  const TapeValue member = j.Find(key);
  if (!member) return fallback;
  if (!member.is_boolean())
    TypeError(302, std::string("type must be boolean, but is ") + TypeNameOf(member));
  return member.Boolean();
}

// The values a document yields when its value is walked as a list: a list's elements, an
// object's member values (a key given twice once, with its last value), nothing for null,
// and any other value itself.
template <class Visit>
void ForEachItem(const TapeValue& j, Visit visit) {
  if (j.is_null()) return;
  if (j.is_array()) {
    j.ForEachElement([&](std::size_t, const TapeValue& element) { visit(element); });
    return;
  }
  if (!j.is_object()) {
    visit(j);
    return;
  }
  std::vector<std::pair<std::string_view, TapeValue>> members;
  std::uint32_t at = j.index() + 1;
  for (std::size_t i = 0; i < j.Size(); ++i) {
    const std::string_view key = j.tape().Text(j.tape().node(at));
    const TapeValue value(j.tape(), at + 1);
    auto same = std::find_if(members.begin(), members.end(),
                             [&](const auto& member) { return member.first == key; });
    if (same == members.end()) {
      members.emplace_back(key, value);
    } else {
      same->second = value;
    }
    at = j.tape().After(at + 1);
  }
  for (const auto& member : members)
    visit(member.second);
}

class Loader final : public json_io::TapeCodec {
 public:
  explicit Loader(Engine& engine) : engine_(engine), library_(engine.Service<TemplateLibrary>()) {
    codec_.readRef = [this](const Json& j, std::shared_ptr<Object>& out, std::string& why) {
      return ReadRefOf(JsonValue(&j), out, why);
    };
    codec_.readAsset = [this](const Json& j, std::shared_ptr<Asset>& out, std::string& why) {
      return ReadAssetRefOf(JsonValue(&j), out, why);
    };
  }

  ObjectFileResult Load(std::string_view text, bool asTemplates) {
    ObjectFileResult result;
    // The objects are built while the file is read, so the whole file never stands as one
    // document; what they hold is checked in the order a document would be. The compact
    // form gives the same values in the same order.
    std::string readError;
    bool parsed = false;
    if (compact::HasMagic(text)) {
      if (const auto stream = compact::Unpack(text, kMaxObjectFileBytes, readError)) {
        // Every id takes at least three bytes of the value stream.
        ids_.Bound(stream->size() / 3 + 16);
        // About a third of a board's values are its components' fields, which stay until
        // every object exists; a value takes at least one byte of the stream.
        fields_.Reserve(stream->size() / 6, stream->size() / 16);
        parsed =
            compact::EventReader<Loader>(*stream, *this, kMaxObjectFileNesting).Read(readError);
      }
    } else {
      if (!json_io::NestingWithin(text, kMaxObjectFileNesting)) {
        result.error = "lists and objects nest deeper than " +
                       std::to_string(kMaxObjectFileNesting) + " levels";
        return result;
      }
      // Every id takes a few characters of the text: a list as long as the text allows
      // holds them all for a file numbered in order.
      ids_.Bound(text.size() / 4 + 16);
      parsed = Json::sax_parse(text.begin(), text.end(), this);
      if (!parsed) readError = "not JSON";
    }
    try {
      if (!parsed) throw LoadFailure{readError};
      const Json& doc = doc_;
      if (!doc.is_object() || doc.value("format", "") != kFormat)
        throw LoadFailure{"not an object file (no \"format\": \"gempaint-objects\")"};
      // An integer, compared as one: reading any number into an int first is undefined for
      // one that does not fit (a version of 2e82 or 1e36).
      const Json* version = Find(doc, "version");
      if (!version || !version->is_number_integer() || *version != Json(kVersion))
        throw LoadFailure{"unsupported object file version"};
      ReadAssets(doc);
      const Json* objects = Find(doc, "objects");
      if (!objects || !objects->is_array()) throw LoadFailure{"no \"objects\" list"};
      if (!buildError_.empty()) throw LoadFailure{buildError_};
      for (auto& [component, fields] : pendingFields_) {
        json_io::TapeReader reader(TapeValue(fields_, fields), this, &budget_);
        component->Fields(reader);
        if (!reader.error().empty())
          throw LoadFailure{std::string(component->TypeName()) + " on \"" +
                            component->gameObject().name + "\": " + reader.error()};
      }
    } catch (const LoadFailure& failure) {
      ReleaseCreated();
      result.error = failure.message;
      return result;
    } catch (const std::exception& e) {
      ReleaseCreated();
      result.error = e.what();
      return result;
    }
    if (asTemplates) {
      result.roots = roots_;
    } else {
      result.roots = engine_.InstantiateScene(roots_);
      for (GameObject* root : roots_)
        engine_.ReleaseTemplate(*root);
    }
    return result;
  }

  // ---- reading the text (the parser's events) ----------------------------------------
  // The file's outermost object is kept as a document but for its "objects" list, whose
  // object entries (and those of every entry's "children" list) become their objects as
  // soon as each is read. An entry's other members are kept flat (on entries_) until it
  // is built; its components' fields are kept flat (on fields_) until every object exists.

  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() {
    return OnTape() ? Taped([&] { entries_.Null(); }) : Put(Json(nullptr));
  }
  bool boolean(bool v) {
    return OnTape() ? Taped([&] { entries_.Boolean(v); }) : Put(Json(v));
  }
  bool number_integer(number_integer_t v) {
    return OnTape() ? Taped([&] { entries_.Integer(v); }) : Put(Json(v));
  }
  bool number_unsigned(number_unsigned_t v) {
    return OnTape() ? Taped([&] { entries_.Unsigned(v); }) : Put(Json(v));
  }
  bool number_float(number_float_t v, const string_t&) {
    return OnTape() ? Taped([&] { entries_.Float(v); }) : Put(Json(v));
  }
  bool string(string_t& v) {
    return OnTape() ? Taped([&] { entries_.String(v); }) : Put(Json(std::move(v)));
  }
  bool binary(binary_t& v) {
    // JSON text holds none.
    return OnTape() ? Taped([&] { entries_.Null(); }) : Put(Json::binary(std::move(v)));
  }

  bool start_object(std::size_t) {
    streamNext_ = false;
    if (!frames_.empty() && frames_.back().kind == Frame::Entries) {
      Frame entry;
      entry.kind = Frame::Entry;
      entry.parent = frames_.back().object;
      entry.start = entries_.End();
      entries_.OpenApart(JsonTape::Kind::Object);
      frames_.push_back(entry);
      return true;
    }
    if (OnTape()) return OpenOnTape(JsonTape::Kind::Object);
    return OpenInDocument(Json::object());
  }

  bool key(string_t& name) {
    Frame& frame = frames_.back();
    streamNext_ = false;
    if ((frame.kind == Frame::Entry && name == "children") ||
        (frame.kind == Frame::Document && frame.topLevel && name == "objects")) {
      if (frame.streamed && buildError_.empty())
        buildError_ = "\"" + name + "\" is given twice in one object";
      streamNext_ = true;
    }
    if (frame.kind == Frame::Document) {
      element_ = &(*frame.node)[name];
    } else {
      entries_.Key(name);
    }
    return true;
  }

  bool end_object() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.kind == Frame::Entry) {
      entries_.Close();
      FinishEntry(frame);
      entries_.Truncate(frame.start);
    } else if (frame.kind == Frame::Tape) {
      entries_.Close();
      if (frame.apart) entries_.Truncate(frame.start);
    }
    return true;
  }

  bool start_array(std::size_t) {
    if (streamNext_) {
      streamNext_ = false;
      Frame& owner = frames_.back();
      owner.streamed = true;
      Frame entries;
      entries.kind = Frame::Entries;
      // The list stays, empty: its entries become objects.
      if (owner.kind == Frame::Entry) {
        entries_.Open(JsonTape::Kind::Array);
        entries_.Close();
        entries.object = Materialize(owner);
      } else {
        *element_ = Json::array();
      }
      frames_.push_back(entries);
      return true;
    }
    if (!frames_.empty() && frames_.back().kind == Frame::Entries) {
      // Not an object entry: noted, and read onto the tape only to be dropped.
      if (buildError_.empty()) buildError_ = "an object entry is not a JSON object";
      Frame scrap;
      scrap.kind = Frame::Tape;
      scrap.apart = true;
      scrap.start = entries_.End();
      entries_.OpenApart(JsonTape::Kind::Array);
      frames_.push_back(scrap);
      return true;
    }
    if (OnTape()) return OpenOnTape(JsonTape::Kind::Array);
    return OpenInDocument(Json::array());
  }

  bool end_array() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.kind == Frame::Tape) {
      entries_.Close();
      if (frame.apart) entries_.Truncate(frame.start);
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  // ---- references, for the field readers ----------------------------------------------

  bool ReadRef(const TapeValue& j, std::shared_ptr<Object>& out, std::string& why) const override {
    return ReadRefOf(j, out, why);
  }
  bool ReadAsset(const TapeValue& j, std::shared_ptr<Asset>& out, std::string& why) const override {
    return ReadAssetRefOf(j, out, why);
  }

 private:
  struct Frame {
    enum Kind { Document, Entry, Entries, Tape } kind = Document;
    Json* node = nullptr;          // Document: the container being filled
    JsonTape::Mark start;          // Entry, Tape: where it begins on entries_
    GameObject* parent = nullptr;  // Entry: where it goes (nullptr: a root)
    GameObject* object = nullptr;  // Entry once made; Entries: the owner of the list
    bool topLevel = false;         // Document: the file's outermost object
    bool streamed = false;         // its "children" (or "objects") list is being read
    bool apart = false;            // Tape: a value in a list of entries, dropped at its end
  };

  // Whether the value read now belongs to an entry (or is dropped from a list of entries).
  bool OnTape() const {
    return !frames_.empty() &&
           (frames_.back().kind == Frame::Entry || frames_.back().kind == Frame::Tape);
  }

  // A container inside an entry's value: read onto the tape.
  bool OpenOnTape(JsonTape::Kind kind) {
    Frame frame;
    frame.kind = Frame::Tape;
    frame.start = entries_.End();
    entries_.Open(kind);
    frames_.push_back(frame);
    return true;
  }

  // A container of the document being filled (the file's outermost object is its top).
  bool OpenInDocument(Json container) {
    Frame frame;
    frame.kind = Frame::Document;
    frame.topLevel = frames_.empty() && container.is_object();
    frame.node = Place(std::move(container));
    frames_.push_back(frame);
    return true;
  }

  // A value for the container of the document being filled: the next list element, or
  // the member whose key came last. Values of entries are on the tape already.
  Json* Place(Json value) {
    streamNext_ = false;
    if (frames_.empty()) {
      doc_ = std::move(value);
      return &doc_;
    }
    Frame& frame = frames_.back();
    if (frame.kind == Frame::Entry || frame.kind == Frame::Tape) return nullptr;
    if (frame.kind == Frame::Entries) {
      // Not an object entry: noted and dropped.
      if (buildError_.empty()) buildError_ = "an object entry is not a JSON object";
      return nullptr;
    }
    if (frame.node->is_array()) {
      frame.node->push_back(std::move(value));
      return &frame.node->back();
    }
    *element_ = std::move(value);
    return element_;
  }

  bool Put(Json value) {
    Place(std::move(value));
    return true;
  }

  // A scalar of an entry, written onto the tape by put.
  template <class Write>
  bool Taped(Write put) {
    streamNext_ = false;
    put();
    return true;
  }

  // The entry's object, made when its children are about to be read or at its end.
  GameObject* Materialize(Frame& entry) {
    if (entry.object || !buildError_.empty()) return entry.object;
    const TapeValue name =
        TapeValue(entries_, static_cast<std::uint32_t>(entry.start.nodes)).Find("name");
    const std::string text = name && name.is_string() ? name.Text() : std::string("GameObject");
    try {
      entry.object =
          entry.parent ? &entry.parent->CreateChild(text) : &engine_.CreateTemplate(text);
    } catch (const std::exception& e) {
      buildError_ = e.what();
      return nullptr;
    }
    if (!entry.parent) {
      createdRoots_.push_back(entry.object);
      roots_.push_back(entry.object);
    }
    return entry.object;
  }

  void FinishEntry(Frame entry) {
    if (!buildError_.empty()) return;
    try {
      GameObject* object = Materialize(entry);
      if (!object) return;
      BuildInto(*object, TapeValue(entries_, static_cast<std::uint32_t>(entry.start.nodes)));
    } catch (const LoadFailure& failure) {
      buildError_ = failure.message;
    } catch (const std::exception& e) {
      buildError_ = e.what();
    }
  }

  // Every root built so far, also one whose building failed half-way.
  void ReleaseCreated() {
    for (GameObject* root : createdRoots_)
      engine_.ReleaseTemplate(*root);
  }

  // The number of an id or a reference: an integer that fits 32 bits, read as one (a
  // number such as 1e36 is no integer, and 4294967297 must not stand for 1).
  template <class Value>
  static std::optional<int> IdNumber(const Value& v) {
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned()) {
      if (v.Uint64() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
      return static_cast<int>(v.Uint64());
    }
    const std::int64_t n = v.Int64();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(n);
  }
  template <class Value>
  static int IdOf(const Value& v, const char* key) {
    if (const std::optional<int> id = IdNumber(v)) return *id;
    throw LoadFailure{std::string("\"") + key + "\" " + v.Dump() + " is not a 32-bit integer"};
  }

  static const Json* Find(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }

  void ReadAssets(const Json& doc) {
    const Json* assets = Find(doc, "assets");
    if (!assets) return;
    if (!assets->is_array()) throw LoadFailure{"\"assets\" is not a list"};
    std::vector<std::pair<std::shared_ptr<Asset>, const Json*>> withFields;
    for (const Json& entry : *assets) {
      if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer() ||
          !entry.contains("type") || !entry["type"].is_string())
        throw LoadFailure{"an asset entry lacks its id or type"};
      const std::string type = entry["type"].get<std::string>();
      std::shared_ptr<Asset> asset;
      if (const Json* file = Find(entry, "file")) {
        if (!file->is_string()) throw LoadFailure{"an asset's \"file\" is not a text"};
        // A file that is there but cannot be loaded leaves what uses it without it (an
        // empty asset reference), so that one bad model or picture does not cost the
        // whole scene; the library logs it once.
        std::string why;
        bool unreadable = false;
        asset = library_.GetAsset(type, file->get<std::string>(), &why, &unreadable);
        if (!asset && !unreadable) throw LoadFailure{why};
      } else {
        asset = AssetRegistry::Create(type);
        if (!asset) throw LoadFailure{"unknown asset type \"" + type + "\""};
        if (const Json* name = Find(entry, "name"); name && name->is_string())
          asset->name = name->get<std::string>();
        if (const Json* fields = Find(entry, "fields")) withFields.emplace_back(asset, fields);
      }
      assets_[IdOf(json_io::JsonValue(&entry["id"]), "id")] = asset;
    }
    for (auto& [asset, fields] : withFields) {
      json_io::JsonReader reader(*fields, &codec_, &budget_);
      asset->Fields(reader);
      if (!reader.error().empty())
        throw LoadFailure{"asset \"" + asset->name + "\": " + reader.error()};
    }
  }

  // The count numbers of j[key] into out; false when the key is absent.
  static bool ReadFloats(const TapeValue& j, const char* key, float* out, std::size_t count) {
    const TapeValue list = j.Find(key);
    if (!list) return false;
    const std::string shape =
        std::string("\"") + key + "\" is not a list of " + std::to_string(count) + " numbers";
    if (!list.is_array() || list.Size() != count) throw LoadFailure{shape};
    TapeValue numbers[4];
    list.ForEachElement([&](std::size_t i, const TapeValue& n) { numbers[i] = n; });
    for (std::size_t i = 0; i < count; ++i) {
      const TapeValue& n = numbers[i];
      if (!n.is_number()) throw LoadFailure{shape};
      const double d = n.Double();
      if (!RoundsToFiniteFloat(d))
        throw LoadFailure{std::string("\"") + key + "\": the number " + n.Dump() +
                          " is outside the range of a float"};
      out[i] = static_cast<float>(d);
    }
    return true;
  }

  static Vec3 ReadVec3(const TapeValue& j, const char* key, Vec3 fallback) {
    float f[3];
    if (!ReadFloats(j, key, f, 3)) return fallback;
    return {f[0], f[1], f[2]};
  }

  static int ReadLayer(const TapeValue& j) {
    const TapeValue layer = j.Find("layer");
    if (!layer) return 0;
    if (!layer.is_number_integer() || layer.Int64() < 0 || layer.Int64() > kMaxLayer ||
        (layer.is_number_unsigned() && layer.Uint64() > kMaxLayer))
      throw LoadFailure{"\"layer\" " + layer.Dump() + " is not a layer from 0 to " +
                        std::to_string(kMaxLayer)};
    return static_cast<int>(layer.Int64());
  }

  // An object entry inside a value kept on the tape (a "children" value that is no list).
  GameObject& BuildObject(const TapeValue& j, GameObject* parent) {
    if (!j.is_object()) throw LoadFailure{"an object entry is not a JSON object"};
    const std::string name = TextOr(j, "name", "GameObject");
    GameObject& object = parent ? parent->CreateChild(name) : engine_.CreateTemplate(name);
    if (!parent) createdRoots_.push_back(&object);
    BuildInto(object, j);
    return object;
  }

  // Everything of an entry but the making of its object (and its children when they were
  // read as a list).
  void BuildInto(GameObject& object, const TapeValue& j) {
    object.name = TextOr(j, "name", "GameObject");
    if (const TapeValue id = j.Find("id")) ids_.Set(IdOf(id, "id"), &object);
    object.tag = TextOr(j, "tag", "Untagged");
    object.SetLayer(ReadLayer(j));
    Quat rotation(1, 0, 0, 0);
    if (float q[4]; ReadFloats(j, "rotation", q, 4)) rotation = Quat(q[3], q[0], q[1], q[2]);
    object.transform().SetLocalPose(ReadVec3(j, "position", Vec3(0)), rotation,
                                    ReadVec3(j, "scale", Vec3(1)));
    if (const TapeValue components = j.Find("components")) {
      ForEachItem(components, [&](const TapeValue& c) {
        const std::string type = TextOr(c, "type", "");
        auto component = ComponentRegistry::Create(type);
        if (!component) throw LoadFailure{"unknown component type \"" + type + "\""};
        Component& added = object.AddComponent(component);
        added.SetEnabled(BoolOr(c, "enabled", true));
        if (const TapeValue id = c.Find("id")) ids_.Set(IdOf(id, "id"), component.get());
        if (const TapeValue fields = c.Find("fields"))
          pendingFields_.emplace_back(&added, fields_.CopyFrom(entries_, fields.index()));
      });
    }
    if (const TapeValue children = j.Find("children")) {
      ForEachItem(children, [&](const TapeValue& child) { BuildObject(child, &object); });
    }
    object.SetActive(BoolOr(j, "active", true));
  }

  template <class Value>
  bool ReadRefOf(const Value& j, std::shared_ptr<Object>& out, std::string& why) const {
    if (!j.is_object()) {
      why = "a reference must be null or an object";
      return false;
    }
    if (const Value id = j.Find("ref")) {
      const std::optional<int> number = IdNumber(id);
      if (!number) {
        why = "\"ref\" " + id.Dump() + " is not a 32-bit integer";
        return false;
      }
      Object* target = ids_.Get(*number);
      if (!target) {
        why = "the reference names no object of this file";
        return false;
      }
      out = target->shared_from_this();
      return true;
    }
    if (const Value name = j.Find("template"); name && name.is_string()) {
      GameObject* root = library_.Get(name.Text());
      if (!root) {
        why = "no template named \"" + name.Text() + "\"";
        return false;
      }
      if (const Value type = j.Find("component"); type && type.is_string()) {
        for (auto& c : root->Components()) {
          if (c->TypeName() == type.Text()) {
            out = c;
            return true;
          }
        }
        why = "template \"" + name.Text() + "\" has no " + type.Text();
        return false;
      }
      out = root->shared_from_this();
      return true;
    }
    why = "a reference needs \"ref\" or \"template\"";
    return false;
  }

  template <class Value>
  bool ReadAssetRefOf(const Value& j, std::shared_ptr<Asset>& out, std::string& why) const {
    const Value id = j.is_object() ? j.Find("asset") : Value();
    const std::optional<int> number = id ? IdNumber(id) : std::nullopt;
    auto it = number ? assets_.find(*number) : assets_.end();
    if (it == assets_.end()) {
      why = "the asset reference names no asset of this file";
      return false;
    }
    out = it->second;
    return true;
  }

  Engine& engine_;
  TemplateLibrary& library_;
  json_io::RefCodec codec_;
  // The objects and components of the file by id. Files number them 1, 2, 3, ... in
  // order, so small ids are kept in a list; any other id in a map.
  class IdTable {
   public:
    void Bound(std::size_t denseLimit) { denseLimit_ = denseLimit; }
    void Set(int id, Object* object) {
      if (id >= 0 && static_cast<std::size_t>(id) < denseLimit_) {
        const auto index = static_cast<std::size_t>(id);
        if (index >= dense_.size()) dense_.resize(std::max(index + 1, dense_.size() * 2), nullptr);
        dense_[index] = object;
      } else {
        sparse_[id] = object;
      }
    }
    Object* Get(int id) const {
      if (id >= 0 && static_cast<std::size_t>(id) < dense_.size() &&
          dense_[static_cast<std::size_t>(id)])
        return dense_[static_cast<std::size_t>(id)];
      auto it = sparse_.find(id);
      return it == sparse_.end() ? nullptr : it->second;
    }

   private:
    std::size_t denseLimit_ = 0;
    std::vector<Object*> dense_;
    std::unordered_map<int, Object*> sparse_;
  };
  IdTable ids_;
  std::unordered_map<int, std::shared_ptr<Asset>> assets_;
  // The components' fields, by where each begins on fields_.
  std::vector<std::pair<Component*, std::uint32_t>> pendingFields_;
  JsonTape fields_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> createdRoots_;
  // The text as read so far: the document, and the entries being read.
  Json doc_;
  JsonTape entries_;
  std::vector<Frame> frames_;
  Json* element_ = nullptr;  // the member whose key came last
  bool streamNext_ = false;  // that key names a list of object entries
  std::string buildError_;   // the first entry that could not be built
  json_io::ReadBudget budget_{kMaxObjectFilePixels, 0};
};

}  // namespace

std::string SaveObjectTrees(Engine& engine, const std::vector<GameObject*>& roots) {
  Saver::Parts parts = Saver(engine).Save(roots);
  return parts.head + parts.objects;
}

std::string SaveCompactObjectTrees(Engine& engine, const std::vector<GameObject*>& roots) {
  const std::vector<std::uint8_t> bytes = compact::FromJson(SaveObjectTrees(engine, roots));
  return std::string(bytes.begin(), bytes.end());
}

bool IsCompactObjectFileName(const std::filesystem::path& path) {
  return path.extension() == ".board";
}

ObjectFileResult LoadObjectTrees(Engine& engine, std::string_view bytes, bool asTemplates) {
  return Loader(engine).Load(bytes, asTemplates);
}

bool SaveObjectFile(Engine& engine, const std::filesystem::path& path,
                    const std::vector<GameObject*>& roots, std::string* error) {
  try {
    if (IsCompactObjectFileName(path)) {
      WriteFileAtomic(path, std::string_view(SaveCompactObjectTrees(engine, roots)));
      return true;
    }
    const Saver::Parts parts = Saver(engine).Save(roots);
    const std::string_view pieces[] = {parts.head, parts.objects};
    WriteFileAtomic(path, std::span<const std::string_view>(pieces));
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

ObjectFileResult LoadObjectFile(Engine& engine, const std::filesystem::path& path,
                                bool asTemplates) {
  std::string why;
  auto bytes = ReadRegularFile(path, kMaxObjectFileBytes, &why);
  if (!bytes) {
    ObjectFileResult result;
    result.error = "cannot read " + path.string() + ": " + why;
    return result;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  ObjectFileResult result = LoadObjectTrees(engine, text, asTemplates);
  if (!result.Ok()) result.error = path.string() + ": " + result.error;
  return result;
}

}  // namespace gp
