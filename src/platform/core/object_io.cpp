#include "platform/engine.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/files.h"
#include "platform/io/json_visitors.h"

namespace gp {
namespace {

using json_io::Json;
constexpr const char* kFormat = "gempaint-objects";
constexpr int kVersion = 1;

Json Vec3Json(const Vec3& v, std::string_view name) {
  return Json::array({json_io::FloatValue(v.x, name), json_io::FloatValue(v.y, name),
                      json_io::FloatValue(v.z, name)});
}

// ---- saving ---------------------------------------------------------------------------

class Saver {
 public:
  Saver(Engine& engine) : library_(engine.Service<TemplateLibrary>()) {
    codec_.writeRef = [this](Object* target) { return WriteRef(target); };
    codec_.writeAsset = [this](const std::shared_ptr<Asset>& asset) { return WriteAsset(asset); };
  }

  std::string Save(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots)
      AssignIds(*root);
    Json objects = Json::array();
    for (GameObject* root : roots)
      objects.push_back(WriteObject(*root));
    Json doc = Json::object();
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["assets"] = std::move(assets_);
    doc["objects"] = std::move(objects);
    return doc.dump();
  }

 private:
  void AssignIds(GameObject& object) {
    ids_[&object] = nextId_++;
    for (auto& component : object.Components()) {
      if (!component->IsDestroyed()) ids_[component.get()] = nextId_++;
    }
    for (int i = 0; i < object.transform().childCount(); ++i)
      AssignIds(object.transform().GetChild(i).gameObject());
  }

  Json WriteRef(Object* target) {
    if (auto it = ids_.find(target); it != ids_.end()) return Json{{"ref", it->second}};
    if (auto* object = dynamic_cast<GameObject*>(target)) {
      const std::string name = library_.NameOf(*object);
      if (!name.empty()) return Json{{"template", name}};
    }
    if (auto* component = dynamic_cast<Component*>(target)) {
      const std::string name = library_.NameOf(component->gameObject());
      if (!name.empty())
        return Json{{"template", name}, {"component", std::string(component->TypeName())}};
    }
    return Json(nullptr);
  }

  Json WriteAsset(const std::shared_ptr<Asset>& asset) {
    if (auto it = assetIds_.find(asset.get()); it != assetIds_.end())
      return Json{{"asset", it->second}};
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
    return Json{{"asset", id}};
  }

  const Json* DefaultsOf(const Component& component) {
    const std::string type(component.TypeName());
    if (auto it = defaults_.find(type); it != defaults_.end()) return &it->second;
    auto fresh = ComponentRegistry::Create(type);
    if (!fresh) return nullptr;
    Json fields = Json::object();
    json_io::JsonWriter writer(fields, &codec_);
    fresh->Fields(writer);
    return &defaults_.emplace(type, std::move(fields)).first->second;
  }

  Json WriteObject(GameObject& object) {
    Json out = Json::object();
    out["id"] = ids_[&object];
    out["name"] = object.name;
    if (object.tag != "Untagged") out["tag"] = object.tag;
    if (object.layer() != 0) out["layer"] = object.layer();
    if (!object.activeSelf()) out["active"] = false;
    const Transform& t = object.transform();
    if (t.localPosition() != Vec3(0)) out["position"] = Vec3Json(t.localPosition(), "position");
    if (t.localRotation() != Quat(1, 0, 0, 0)) {
      const Quat q = t.localRotation();
      out["rotation"] =
          Json::array({json_io::FloatValue(q.x, "rotation"), json_io::FloatValue(q.y, "rotation"),
                       json_io::FloatValue(q.z, "rotation"), json_io::FloatValue(q.w, "rotation")});
    }
    if (t.localScale() != Vec3(1)) out["scale"] = Vec3Json(t.localScale(), "scale");
    Json components = Json::array();
    for (auto& component : object.Components()) {
      if (component->IsDestroyed()) continue;
      Json c = Json::object();
      c["id"] = ids_[component.get()];
      c["type"] = std::string(component->TypeName());
      if (!component->enabled()) c["enabled"] = false;
      Json fields = Json::object();
      json_io::JsonWriter writer(fields, &codec_, DefaultsOf(*component));
      try {
        component->Fields(writer);
      } catch (const std::domain_error& e) {
        throw std::domain_error(std::string(component->TypeName()) + " on \"" + object.name +
                                "\": " + e.what());
      }
      if (!fields.empty()) c["fields"] = std::move(fields);
      components.push_back(std::move(c));
    }
    if (!components.empty()) out["components"] = std::move(components);
    Json children = Json::array();
    for (int i = 0; i < t.childCount(); ++i)
      children.push_back(WriteObject(t.GetChild(i).gameObject()));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
  }

  TemplateLibrary& library_;
  json_io::RefCodec codec_;
  std::unordered_map<const Object*, int> ids_;
  int nextId_ = 1;
  std::unordered_map<const Asset*, int> assetIds_;
  std::vector<std::shared_ptr<Asset>> keepAlive_;
  Json assets_ = Json::array();
  std::unordered_map<std::string, Json> defaults_;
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
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    try {
      if (doc.is_discarded()) throw LoadFailure{"not JSON"};
      if (!doc.is_object() || doc.value("format", "") != kFormat)
        throw LoadFailure{"not an object file (no \"format\": \"gempaint-objects\")"};
      if (doc.value("version", 0) != kVersion) throw LoadFailure{"unsupported object file version"};
      ReadAssets(doc);
      const Json* objects = Find(doc, "objects");
      if (!objects || !objects->is_array()) throw LoadFailure{"no \"objects\" list"};
      for (const Json& o : *objects)
        roots_.push_back(&BuildObject(o, nullptr));
      for (auto& [component, fields] : pendingFields_) {
        json_io::JsonReader reader(*fields, &codec_, &budget_);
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

 private:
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

  GameObject& BuildObject(const Json& j, GameObject* parent) {
    if (!j.is_object()) throw LoadFailure{"an object entry is not a JSON object"};
    const std::string name = j.value("name", std::string("GameObject"));
    GameObject& object = parent ? parent->CreateChild(name) : engine_.CreateTemplate(name);
    if (!parent) createdRoots_.push_back(&object);
    if (auto it = j.find("id"); it != j.end() && it->is_number_integer())
      ids_[it->get<int>()] = object.shared_from_this();
    object.tag = j.value("tag", std::string("Untagged"));
    object.SetLayer(ReadLayer(j));
    Quat rotation(1, 0, 0, 0);
    if (float q[4]; ReadFloats(j, "rotation", q, 4)) rotation = Quat(q[3], q[0], q[1], q[2]);
    object.transform().SetLocalPose(ReadVec3(j, "position", Vec3(0)), rotation,
                                    ReadVec3(j, "scale", Vec3(1)));
    if (const Json* components = Find(j, "components")) {
      for (const Json& c : *components) {
        const std::string type = c.value("type", std::string());
        auto component = ComponentRegistry::Create(type);
        if (!component) throw LoadFailure{"unknown component type \"" + type + "\""};
        Component& added = object.AddComponent(component);
        added.SetEnabled(c.value("enabled", true));
        if (auto it = c.find("id"); it != c.end() && it->is_number_integer())
          ids_[it->get<int>()] = component;
        if (const Json* fields = Find(c, "fields")) pendingFields_.emplace_back(&added, fields);
      }
    }
    if (const Json* children = Find(j, "children")) {
      for (const Json& child : *children)
        BuildObject(child, &object);
    }
    object.SetActive(j.value("active", true));
    return object;
  }

  bool ReadRef(const Json& j, std::shared_ptr<Object>& out, std::string& why) {
    if (!j.is_object()) {
      why = "a reference must be null or an object";
      return false;
    }
    if (const Json* id = Find(j, "ref")) {
      auto it = id->is_number_integer() ? ids_.find(id->get<int>()) : ids_.end();
      if (it == ids_.end()) {
        why = "the reference names no object of this file";
        return false;
      }
      out = it->second;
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
  std::unordered_map<int, std::shared_ptr<Object>> ids_;
  std::unordered_map<int, std::shared_ptr<Asset>> assets_;
  std::vector<std::pair<Component*, const Json*>> pendingFields_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> createdRoots_;
  json_io::ReadBudget budget_{kMaxObjectFilePixels, 0};
};

}  // namespace

std::string SaveObjectTrees(Engine& engine, const std::vector<GameObject*>& roots) {
  return Saver(engine).Save(roots);
}

ObjectFileResult LoadObjectTrees(Engine& engine, std::string_view json, bool asTemplates) {
  return Loader(engine).Load(json, asTemplates);
}

bool SaveObjectFile(Engine& engine, const std::filesystem::path& path,
                    const std::vector<GameObject*>& roots, std::string* error) {
  try {
    const std::string text = SaveObjectTrees(engine, roots);
    WriteFileAtomic(path,
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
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
