/*
 * Dresses the customer at random and shows the result. Start draws a colour, a dress, a hair style
 * and one texture of that dress, puts the texture on the material that DressRenderer leads to, and
 * only then switches the dress and hair on. Dresses and Dressindex are read with the same
 * position, so their order must agree.
 */
#include "flow/character_controller.h"

#include <string>

namespace gp {

GP_REGISTER_COMPONENT(CharacterController);

void CharacterController::Fields(FieldVisitor& v) {
  Field(v, "Character", Character);
  Field(v, "Dresses", Dresses);
  Field(v, "Hairs", Hairs);
  Field(v, "Dressindex", Dressindex);
  Field(v, "Bag", Bag);
  Field(v, "MobileCover", MobileCover);
  Field(v, "Book", Book);
  Field(v, "ColorVariations", ColorVariations);
}

void CharacterController::Awake() {
  ClaimInstance(instance, *this, OnDuplicate::RemoveObject);
}

Renderer* CharacterController::DressRenderer(std::size_t d) {
  GameObject* dress = Dresses[d].Get();
  // Null for an empty slot or a childless dress lets Start log the fault instead of reaching for
  // child 0.
  if (!dress || dress->transform().childCount() == 0) return nullptr;
  GameObject& first = dress->transform().GetChild(0).gameObject();
  if (d == kRigidDress) return first.GetComponent<MeshRenderer>();
  return first.GetComponent<SkinnedMeshRenderer>();
}

void CharacterController::Start() {
  if (ColorVariations.empty() || Dresses.empty() || Hairs.empty()) {
    Log::Error("CharacterController: the colour, dress and hair lists must not be empty");
    return;
  }
  const auto c =
      static_cast<std::size_t>(Random::Range(0, static_cast<int>(ColorVariations.size())));
  const auto d = static_cast<std::size_t>(Random::Range(0, static_cast<int>(Dresses.size())));
  const auto h = static_cast<std::size_t>(Random::Range(0, static_cast<int>(Hairs.size())));
  // Dressindex is a list of its own and may be shorter: with five dresses and four entries, d = 4
  // would read past its end.
  if (d >= Dressindex.size() || Dressindex[d].dressvariations.empty()) {
    Log::Error("CharacterController: dress " + std::to_string(d) + " has no texture variations");
    return;
  }
  const auto& variations = Dressindex[d].dressvariations;
  const auto v = static_cast<std::size_t>(Random::Range(0, static_cast<int>(variations.size())));

  Renderer* renderer = DressRenderer(d);
  if (!renderer || !renderer->sharedMaterial) {
    Log::Error("CharacterController: dress " + std::to_string(d) +
               " has no renderer of its kind with a material on its first child");
    return;
  }
  renderer->sharedMaterial->mainTexture = variations[v].texture;

  if (GameObject* dress = Dresses[d].Get()) dress->SetActive(true);
  if (GameObject* hair = Hairs[h].Get()) hair->SetActive(true);

  // One drawn colour goes to all three materials, so they match; unset ones are skipped.
  for (const auto& material : {Bag, MobileCover, Book}) {
    if (material) material->color = ColorVariations[c];
  }
}

}  // namespace gp
