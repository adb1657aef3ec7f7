#include "platform/engine.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/object_map.h"
#include "platform/files.h"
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

class Loader {
 public:
  explicit Loader(Engine& engine) : engine_(engine), library_(engine.Service<TemplateLibrary>()) {
    codec_.readRef = [this](const Json& j, std::shared_ptr<Object>& out, std::string& why) {
      return ReadRef(j, out, why);
    };
    codec_.readAsset = [this](const Json& j, std::shared_ptr<Asset>& out, std::string& why) {
      return ReadAssetRef(j, out, why);
    };
  }

  ObjectFileResult Load(std::string_view text, bool asTemplates) {
    ObjectFileResult result;
    if (!json_io::NestingWithin(text, kMaxObjectFileNesting)) {
      result.error =
          "lists and objects nest deeper than " + std::to_string(kMaxObjectFileNesting) + " levels";
      return result;
    }
    // Every id takes a few characters of the text: a list as long as the text allows
    // holds them all for a file numbered in order.
    ids_.Bound(text.size() / 4 + 16);
    // The objects are built while the text is read, so the whole file never stands as one
    // document; what they hold is checked in the order a document would be.
    const bool parsed = Json::sax_parse(text.begin(), text.end(), this);
    try {
      if (!parsed) throw LoadFailure{"not JSON"};
      const Json& doc = doc_;
      if (!doc.is_object() || doc.value("format", "") != kFormat)
        throw LoadFailure{"not an object file (no \"format\": \"gempaint-objects\")"};
      if (doc.value("version", 0) != kVersion) throw LoadFailure{"unsupported object file version"};
      ReadAssets(doc);
      const Json* objects = Find(doc, "objects");
      if (!objects || !objects->is_array()) throw LoadFailure{"no \"objects\" list"};
      if (!buildError_.empty()) throw LoadFailure{buildError_};
      for (auto& [component, fields] : pendingFields_) {
        json_io::JsonReader reader(fields, &codec_, &budget_);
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
  // Everything is kept as a document but the object entries of the "objects" list and of
  // every entry's "children" list: each entry becomes its object as soon as it is read,
  // and only its components' fields are kept until every object exists.

  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool v) { return Put(Json(v)); }
  bool number_integer(number_integer_t v) { return Put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) { return Put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) { return Put(Json(v)); }
  bool string(string_t& v) { return Put(Json(std::move(v))); }
  bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }

  bool start_object(std::size_t) {
    if (!frames_.empty() && frames_.back().kind == Frame::Entries) {
      Frame entry;
      entry.kind = Frame::Entry;
      entry.parent = frames_.back().object;
      entry.own = std::make_unique<Json>(Json::object());
      entry.node = entry.own.get();
      frames_.push_back(std::move(entry));
      return true;
    }
    Json* node = Place(Json::object());
    Frame frame;
    frame.kind = Frame::Value;
    frame.node = node;
    frame.topLevel = frames_.empty();
    frames_.push_back(std::move(frame));
    return true;
  }

  bool key(string_t& name) {
    Frame& frame = frames_.back();
    streamNext_ = false;
    if ((frame.kind == Frame::Entry && name == "children") ||
        (frame.kind == Frame::Value && frame.topLevel && name == "objects")) {
      if (frame.streamed && buildError_.empty())
        buildError_ = "\"" + name + "\" is given twice in one object";
      streamNext_ = true;
    }
    element_ = &(*frame.node)[name];
    return true;
  }

  bool end_object() {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (frame.kind == Frame::Entry) FinishEntry(frame);
    return true;
  }

  bool start_array(std::size_t) {
    if (streamNext_) {
      streamNext_ = false;
      Frame& owner = frames_.back();
      owner.streamed = true;
      *element_ = Json::array();  // the list stays, empty: its entries become objects
      Frame entries;
      entries.kind = Frame::Entries;
      entries.object = owner.kind == Frame::Entry ? Materialize(owner) : nullptr;
      frames_.push_back(std::move(entries));
      return true;
    }
    Json* node = Place(Json::array());
    Frame frame;
    frame.kind = Frame::Value;
    frame.node = node;
    frames_.push_back(std::move(frame));
    return true;
  }

  bool end_array() {
    frames_.pop_back();
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  struct Frame {
    enum Kind { Value, Entry, Entries } kind = Value;
    Json* node = nullptr;          // Value, Entry: the container being filled
    std::unique_ptr<Json> own;     // Entry: its own document, dropped once it is built
    GameObject* parent = nullptr;  // Entry: where it goes (nullptr: a root)
    GameObject* object = nullptr;  // Entry once made; Entries: the owner of the list
    bool topLevel = false;         // Value: the file's outermost object
    bool streamed = false;         // its "children" (or "objects") list is being read
  };

  // A value for the container being filled: the next list element, or the member whose
  // key came last.
  Json* Place(Json value) {
    streamNext_ = false;
    if (frames_.empty()) {
      doc_ = std::move(value);
      return &doc_;
    }
    Frame& frame = frames_.back();
    if (frame.kind == Frame::Entries) {
      // Not an object entry: noted, and read into a document of its own that is dropped.
      if (buildError_.empty()) buildError_ = "an object entry is not a JSON object";
      scrap_.push_back(std::make_unique<Json>(std::move(value)));
      return scrap_.back().get();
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

  // The entry's object, made when its children are about to be read or at its end.
  GameObject* Materialize(Frame& entry) {
    if (entry.object || !buildError_.empty()) return entry.object;
    const Json* name = Find(*entry.node, "name");
    const std::string text =
        name && name->is_string() ? name->get<std::string>() : std::string("GameObject");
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

  void FinishEntry(Frame& entry) {
    if (!buildError_.empty()) return;
    try {
      GameObject* object = Materialize(entry);
      if (!object) return;
      BuildInto(*object, *entry.node);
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
        std::string why;
        asset = library_.GetAsset(type, file->get<std::string>(), &why);
        if (!asset) throw LoadFailure{why};
      } else {
        asset = AssetRegistry::Create(type);
        if (!asset) throw LoadFailure{"unknown asset type \"" + type + "\""};
        if (const Json* name = Find(entry, "name"); name && name->is_string())
          asset->name = name->get<std::string>();
        if (const Json* fields = Find(entry, "fields")) withFields.emplace_back(asset, fields);
      }
      assets_[entry["id"].get<int>()] = asset;
    }
    for (auto& [asset, fields] : withFields) {
      json_io::JsonReader reader(*fields, &codec_, &budget_);
      asset->Fields(reader);
      if (!reader.error().empty())
        throw LoadFailure{"asset \"" + asset->name + "\": " + reader.error()};
    }
  }

  // The count numbers of j[key] into out; false when the key is absent.
  static bool ReadFloats(const Json& j, const char* key, float* out, std::size_t count) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    const std::string shape =
        std::string("\"") + key + "\" is not a list of " + std::to_string(count) + " numbers";
    if (!it->is_array() || it->size() != count) throw LoadFailure{shape};
    for (std::size_t i = 0; i < count; ++i) {
      const Json& n = (*it)[i];
      if (!n.is_number()) throw LoadFailure{shape};
      const double d = n.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw LoadFailure{std::string("\"") + key + "\": the number " + n.dump() +
                          " is outside the range of a float"};
      out[i] = static_cast<float>(d);
    }
    return true;
  }

  static Vec3 ReadVec3(const Json& j, const char* key, Vec3 fallback) {
    float f[3];
    if (!ReadFloats(j, key, f, 3)) return fallback;
    return {f[0], f[1], f[2]};
  }

  static int ReadLayer(const Json& j) {
    auto it = j.find("layer");
    if (it == j.end()) return 0;
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 ||
        it->get<std::int64_t>() > kMaxLayer ||
        (it->is_number_unsigned() && it->get<std::uint64_t>() > kMaxLayer))
      throw LoadFailure{"\"layer\" " + it->dump() + " is not a layer from 0 to " +
                        std::to_string(kMaxLayer)};
    return it->get<int>();
  }

  // An object entry kept as a document (a "children" value that is no list).
  GameObject& BuildObject(Json& j, GameObject* parent) {
    if (!j.is_object()) throw LoadFailure{"an object entry is not a JSON object"};
    const std::string name = j.value("name", std::string("GameObject"));
    GameObject& object = parent ? parent->CreateChild(name) : engine_.CreateTemplate(name);
    if (!parent) createdRoots_.push_back(&object);
    BuildInto(object, j);
    return object;
  }

  // Everything of an entry but the making of its object (and its children when they were
  // read as a list).
  void BuildInto(GameObject& object, Json& j) {
    object.name = j.value("name", std::string("GameObject"));
    if (auto it = j.find("id"); it != j.end() && it->is_number_integer())
      ids_.Set(it->get<int>(), &object);
    object.tag = j.value("tag", std::string("Untagged"));
    object.SetLayer(ReadLayer(j));
    Quat rotation(1, 0, 0, 0);
    if (float q[4]; ReadFloats(j, "rotation", q, 4)) rotation = Quat(q[3], q[0], q[1], q[2]);
    object.transform().SetLocalPose(ReadVec3(j, "position", Vec3(0)), rotation,
                                    ReadVec3(j, "scale", Vec3(1)));
    if (auto components = j.find("components"); components != j.end()) {
      for (Json& c : *components) {
        const std::string type = c.value("type", std::string());
        auto component = ComponentRegistry::Create(type);
        if (!component) throw LoadFailure{"unknown component type \"" + type + "\""};
        Component& added = object.AddComponent(component);
        added.SetEnabled(c.value("enabled", true));
        if (auto it = c.find("id"); it != c.end() && it->is_number_integer())
          ids_.Set(it->get<int>(), component.get());
        if (auto fields = c.find("fields"); fields != c.end())
          pendingFields_.emplace_back(&added, std::move(*fields));
      }
    }
    if (auto children = j.find("children"); children != j.end()) {
      for (Json& child : *children)
        BuildObject(child, &object);
    }
    object.SetActive(j.value("active", true));
  }

  bool ReadRef(const Json& j, std::shared_ptr<Object>& out, std::string& why) {
    if (!j.is_object()) {
      why = "a reference must be null or an object";
      return false;
    }
    if (const Json* id = Find(j, "ref")) {
      Object* target = id->is_number_integer() ? ids_.Get(id->get<int>()) : nullptr;
      if (!target) {
        why = "the reference names no object of this file";
        return false;
      }
      out = target->shared_from_this();
      return true;
    }
    if (const Json* name = Find(j, "template"); name && name->is_string()) {
      GameObject* root = library_.Get(name->get<std::string>());
      if (!root) {
        why = "no template named \"" + name->get<std::string>() + "\"";
        return false;
      }
      if (const Json* type = Find(j, "component"); type && type->is_string()) {
        for (auto& c : root->Components()) {
          if (c->TypeName() == type->get<std::string>()) {
            out = c;
            return true;
          }
        }
        why = "template \"" + name->get<std::string>() + "\" has no " + type->get<std::string>();
        return false;
      }
      out = root->shared_from_this();
      return true;
    }
    why = "a reference needs \"ref\" or \"template\"";
    return false;
  }

  bool ReadAssetRef(const Json& j, std::shared_ptr<Asset>& out, std::string& why) {
    const Json* id = j.is_object() ? Find(j, "asset") : nullptr;
    auto it = id && id->is_number_integer() ? assets_.find(id->get<int>()) : assets_.end();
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
  std::vector<std::pair<Component*, Json>> pendingFields_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> createdRoots_;
  // The text as read so far.
  Json doc_;
  std::vector<Frame> frames_;
  Json* element_ = nullptr;  // the member whose key came last
  bool streamNext_ = false;  // that key names a list of object entries
  std::string buildError_;   // the first entry that could not be built
  std::vector<std::unique_ptr<Json>> scrap_;
  json_io::ReadBudget budget_{kMaxObjectFilePixels, 0};
};

}  // namespace

std::string SaveObjectTrees(Engine& engine, const std::vector<GameObject*>& roots) {
  Saver::Parts parts = Saver(engine).Save(roots);
  return parts.head + parts.objects;
}

ObjectFileResult LoadObjectTrees(Engine& engine, std::string_view json, bool asTemplates) {
  return Loader(engine).Load(json, asTemplates);
}

bool SaveObjectFile(Engine& engine, const std::filesystem::path& path,
                    const std::vector<GameObject*>& roots, std::string* error) {
  try {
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
