/*
 * Registers the drawing components, lists their stored fields, and decides when a renderer shares
 * a material or has its own.
 */
#include "platform/render.h"

namespace gp {

GP_REGISTER_COMPONENT(MeshRenderer);
GP_REGISTER_COMPONENT(SkinnedMeshRenderer);
GP_REGISTER_COMPONENT(Light);
GP_REGISTER_COMPONENT(SpriteRenderer);
GP_REGISTER_COMPONENT(TextLabel);

// Copies on first use: if two renderers share "Red", calling this on one gives it "Red (Instance)"
// and leaves the other alone. Later calls return the same copy.
Material& Renderer::material() {
  if (!*ownsMaterial_) {
    auto own =
        sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    own->sourcePath.clear();
    own->name = (sharedMaterial ? sharedMaterial->name : std::string("Default")) + " (Instance)";
    sharedMaterial = std::move(own);
    *ownsMaterial_ = true;
    if (gameObject_ptr()) engine().NoteChange();
  }
  return *sharedMaterial;
}

// The given material counts as shared again, so the next material() call copies it before handing
// it out; null leads to a default one there.
void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  sharedMaterial = std::move(material);
  *ownsMaterial_ = false;
  if (gameObject_ptr()) engine().NoteChange();
}

void Renderer::Fields(FieldVisitor& v) {
  Field(v, "material", sharedMaterial);
  Field(v, "sortingOrder", sortingOrder);
}

void MeshRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  Field(v, "mesh", mesh);
}

void SpriteRenderer::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  Field(v, "sprite", sprite);
  Field(v, "color", color);
}

void Light::Fields(FieldVisitor& v) {
  Field(v, "color", color);
  Field(v, "ambient", ambient);
}

void TextLabel::Fields(FieldVisitor& v) {
  Field(v, "text", text);
  Field(v, "fontSize", fontSize);
  Field(v, "color", color);
  Field(v, "alignment", alignment);
}

}  // namespace gp
