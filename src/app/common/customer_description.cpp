/*
 * Reads the live customer's lists of dresses and hair styles and reports the first active entry of
 * each. The dress's list position also selects its set of variations, where the texture now in use
 * is searched for.
 */
#include "app/common/customer_description.h"

#include <cstdio>

#include "flow/character_controller.h"

namespace gp::app {
namespace {

// The first shown object of a list, or nullptr.
GameObject* FirstShown(const std::vector<Ref<GameObject>>& objects, std::size_t& at) {
  // On success at is the object's position, which DescribeCustomer passes to VariationOf; when
  // nothing is shown it ends as the list's size.
  for (at = 0; at < objects.size(); ++at) {
    GameObject* object = objects[at].Get();
    if (object && object->activeSelf()) return object;
  }
  return nullptr;
}

// The position of the dress's texture among its variations, or -1.
int VariationOf(const CharacterController& customer, GameObject& dress, std::size_t d) {
  // Dressindex runs parallel to Dresses, so d must be the dress's position there. The texture is
  // read from the dress's first child, and without one there is nothing to compare.
  if (d >= customer.Dressindex.size() || dress.transform().childCount() == 0) return -1;
  const auto* renderer = dress.transform().GetChild(0).gameObject().GetComponent<Renderer>();
  if (!renderer || !renderer->sharedMaterial) return -1;
  const auto& variations = customer.Dressindex[d].dressvariations;
  for (std::size_t v = 0; v < variations.size(); ++v)
    if (variations[v].texture == renderer->sharedMaterial->mainTexture) return static_cast<int>(v);
  return -1;
}

}  // namespace

std::string DescribeCustomer() {
  const CharacterController* customer = CharacterController::instance.Get();
  if (!customer) return "";
  std::size_t d = 0, h = 0;
  GameObject* dress = FirstShown(customer->Dresses, d);
  GameObject* hair = FirstShown(customer->Hairs, h);
  std::string line = "customer: dress ";
  line += dress ? dress->name + " variation " + std::to_string(VariationOf(*customer, *dress, d))
                : "none";
  line += ", hair " + (hair ? hair->name : std::string("none"));
  if (customer->Bag) {
    const Color& c = customer->Bag->color.value();
    char colour[64];
    // With components from 0 to 1 the text takes 34 characters; snprintf would cut anything beyond
    // the buffer.
    std::snprintf(colour, sizeof colour, ", product colour %.3f %.3f %.3f", c.r, c.g, c.b);
    line += colour;
  }
  return line;
}

}  // namespace gp::app
