#pragma once
// A reference to a named template that is loaded from the content folder when it is first
// asked for, not when the scene that names it is read: a scene can name a catalogue of
// large templates (the gem-art boards) of which a run uses a few.
//
// In a file it is written and read as any template reference ({"template": "gemarts/heart"});
// the name must be one the template library can load (a registered template or a file of
// the content folder), else the file is refused as for any reference. It may also hold a
// template that is loaded already (or any object), as a Ref does.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace gp {

class GameObject;

class TemplateRef {
 public:
  TemplateRef() = default;
  TemplateRef(std::nullptr_t) {}
  explicit TemplateRef(GameObject* loaded);
  TemplateRef(const Ref<GameObject>& loaded) : ref_(loaded) {}
  // Names a template of the running engine's library, loaded by the first Get.
  static TemplateRef Named(std::string name);

  // The template, loaded on the first call if it is only named; nullptr (with the
  // library's error line, once) when it cannot be loaded.
  GameObject* Get() const;
  // The template if it is loaded; never loads.
  GameObject* IfLoaded() const { return ref_.Get(); }
  // The name of a template that is named and not loaded yet, else "".
  const std::string& PendingName() const;

  GameObject* operator->() const { return Get(); }
  GameObject& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  friend class TemplateRefAccess;
  mutable Ref<GameObject> ref_;
  mutable std::string name_;  // named, not loaded yet
};

void Field(FieldVisitor& v, std::string_view name, TemplateRef& value);

}  // namespace gp
