#include "platform/core/template_ref.h"

#include "platform/engine.h"

namespace gp {

// How the field readers, writers and copies reach a TemplateRef: as a reference whose
// target may be a template that is only named.
class TemplateRefAccess final : public RefAccess {
 public:
  explicit TemplateRefAccess(TemplateRef& ref) : ref_(ref) {}
  Object* Target() const override { return ref_.ref_.Raw(); }
  bool Assign(const std::shared_ptr<Object>& target) override {
    if (!target) {
      Clear();
      return true;
    }
    GameObject* object = CachedCast<GameObject>(*target);
    if (!object) return false;
    ref_.ref_ = Ref<GameObject>(std::shared_ptr<GameObject>(target, object));
    ref_.name_.clear();
    return true;
  }
  void Clear() override {
    ref_.ref_.Reset();
    ref_.name_.clear();
  }
  bool AssignTemplateName(const std::string& name, std::string& why) override {
    TemplateLibrary& library = Engine::Current().Service<TemplateLibrary>();
    if (GameObject* loaded = library.Loaded(name)) return Assign(loaded->shared_from_this());
    if (!library.CanLoad(name)) {
      why = "no template named \"" + name + "\"";
      return false;
    }
    ref_.ref_.Reset();
    ref_.name_ = name;
    return true;
  }
  std::string PendingTemplateName() const override { return ref_.PendingName(); }

 private:
  TemplateRef& ref_;
};

TemplateRef::TemplateRef(GameObject* loaded) : ref_(loaded) {}

TemplateRef TemplateRef::Named(std::string name) {
  TemplateRef ref;
  ref.name_ = std::move(name);
  return ref;
}

GameObject* TemplateRef::Get() const {
  if (GameObject* loaded = ref_.Get()) return loaded;
  if (name_.empty()) return nullptr;
  // Asked for once: a template that cannot be loaded is reported once, by the library.
  const std::string name = std::move(name_);
  name_.clear();
  GameObject* root = Engine::Current().Service<TemplateLibrary>().Get(name);
  ref_ = Ref<GameObject>(root);
  return root;
}

const std::string& TemplateRef::PendingName() const {
  static const std::string none;
  return ref_.Raw() ? none : name_;
}

void Field(FieldVisitor& v, std::string_view name, TemplateRef& value) {
  TemplateRefAccess access(value);
  v.Reference(name, access);
}

}  // namespace gp
