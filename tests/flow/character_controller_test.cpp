/*
 * Builds small customer templates in code and checks the outfit that CharacterController draws for
 * each live copy: one dress, one hair, a texture on the shown dress and one colour for the bag,
 * cover and book materials. A test makes its template, seeds the random generator where the draw
 * matters, instantiates a copy and steps the engine once before looking at the result. The copies
 * write to the same material objects the fixture holds, so results are read from the fixture's
 * members, and they carry over from one copy to the next unless reset.
 */
#include <gtest/gtest.h>

#include <set>

#include "flow/character_controller.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class CharacterControllerTest : public EngineTest {
 protected:
  // Textures are told apart by pointer, so several may carry the same name.
  std::shared_ptr<Texture> MakeTexture(const char* name) {
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    return texture;
  }

  // A dress object, hidden, whose first child has a renderer of the given kind.
  GameObject& AddDress(GameObject& parent, int index, bool skinned) {
    // The material is appended to `materials_` in order of creation, so `materials_[d]` belongs to
    // dress d as long as a test builds a single customer.
    GameObject& dress = parent.CreateChild("Dress" + std::to_string(index));
    GameObject& mesh = dress.CreateChild("Mesh");
    // The cast gives both branches of the conditional a common pointer type; the two renderer
    // classes would not convert to each other.
    Renderer* renderer = skinned ? static_cast<Renderer*>(&mesh.AddComponent<SkinnedMeshRenderer>())
                                 : &mesh.AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>();
    materials_.push_back(material);
    renderer->SetMaterial(material);
    dress.SetActive(false);
    return dress;
  }

  // A customer template with the given numbers of dresses (dress 4 rigid unless told
  // otherwise), hairs, variations per dress and colours.
  GameObject& MakeCustomer(int dresses, int hairs, int variations, int colours,
                           bool rigidAtFour = true) {
    GameObject& root = engine().CreateTemplate("Customer");
    auto& outfit = root.AddComponent<CharacterController>();
    for (int d = 0; d < dresses; ++d) {
      // With fewer than five dresses no index reaches 4, so every dress is skinned whatever
      // `rigidAtFour` says.
      GameObject& dress = AddDress(root, d, !(rigidAtFour && d == 4));
      outfit.Dresses.emplace_back(&dress);
      gp::Dresses record;
      for (int v = 0; v < variations; ++v)
        record.dressvariations.push_back({MakeTexture("variation")});
      // `Dressindex` runs parallel to `Dresses`: entry d holds the variations of dress d.
      outfit.Dressindex.push_back(record);
    }
    for (int h = 0; h < hairs; ++h) {
      GameObject& hair = root.CreateChild("Hair" + std::to_string(h));
      hair.SetActive(false);
      outfit.Hairs.emplace_back(&hair);
    }
    outfit.Bag = bag_;
    outfit.MobileCover = cover_;
    outfit.Book = book_;
    // Only red differs between the colours: the first has 0.1, the sixth 0.6.
    for (int c = 0; c < colours; ++c)
      outfit.ColorVariations.push_back(Color{0.1f * static_cast<float>(c + 1), 0.5f, 0.5f, 1});
    return root;
  }

  // Counts direct children only, by their own active flag.
  static int ShownChildren(GameObject& root, std::string_view prefix) {
    int shown = 0;
    for (int i = 0; i < root.transform().childCount(); ++i) {
      GameObject& child = root.transform().GetChild(i).gameObject();
      if (child.name.starts_with(prefix) && child.activeSelf()) ++shown;
    }
    return shown;
  }

  std::shared_ptr<Material> bag_ = std::make_shared<Material>();
  std::shared_ptr<Material> cover_ = std::make_shared<Material>();
  std::shared_ptr<Material> book_ = std::make_shared<Material>();
  std::vector<std::shared_ptr<Material>> materials_;
};

TEST_F(CharacterControllerTest, OneChoiceOfEachGivesTheSameOutfitEveryScene) {
  GameObject& original = MakeCustomer(1, 1, 1, 1);
  const auto texture =
      original.GetComponent<CharacterController>()->Dressindex[0].dressvariations[0].texture;
  for (int scene = 0; scene < 3; ++scene) {
    engine().SeedRandom(static_cast<std::uint32_t>(scene * 7 + 1));
    GameObject& live = engine().Instantiate(original);
    engine().Step();
    EXPECT_TRUE(live.transform().GetChild(0).gameObject().activeSelf());  // the dress
    EXPECT_TRUE(live.transform().GetChild(1).gameObject().activeSelf());  // the hair
    EXPECT_EQ(materials_[0]->mainTexture, texture);
    for (const auto& material : {bag_, cover_, book_})
      EXPECT_EQ(material->color, (Color{0.1f, 0.5f, 0.5f, 1}));
    // The copy must be gone before the next is made, since a second live customer removes itself;
    // the step lets the destruction take effect.
    engine().Destroy(live);
    engine().Step();
  }
}

// Whatever dress is drawn, its texture reaches the renderer of its kind: the rigid one at
// position 4, a skinned one elsewhere; the three product materials share one colour.
TEST_F(CharacterControllerTest, TheDrawReachesTheRigidRendererAtPositionFour) {
  GameObject& original = MakeCustomer(5, 3, 2, 6);
  std::set<int> drawn;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    engine().SeedRandom(seed);
    // Clears what the previous draw left on the shared materials; otherwise an earlier dress would
    // still seem textured in the check below.
    for (auto& material : materials_)
      material->mainTexture = nullptr;
    GameObject& live = engine().Instantiate(original);
    engine().Step();
    EXPECT_EQ(ShownChildren(live, "Dress"), 1);
    EXPECT_EQ(ShownChildren(live, "Hair"), 1);
    int shown = -1;
    // The dresses were created before the hairs, so child d is dress d.
    for (int d = 0; d < 5; ++d) {
      if (live.transform().GetChild(d).gameObject().activeSelf()) shown = d;
    }
    ASSERT_GE(shown, 0);
    drawn.insert(shown);
    for (int d = 0; d < 5; ++d)
      EXPECT_EQ(materials_[static_cast<std::size_t>(d)]->mainTexture != nullptr, d == shown);
    GameObject& mesh =
        live.transform().GetChild(shown).gameObject().transform().GetChild(0).gameObject();
    EXPECT_EQ(mesh.GetComponent<SkinnedMeshRenderer>() == nullptr, shown == 4);
    EXPECT_EQ(bag_->color, cover_->color);
    EXPECT_EQ(cover_->color, book_->color);
    engine().Destroy(live);
    engine().Step();
  }
  EXPECT_TRUE(drawn.count(4)) << "forty draws never picked the rigid dress";
  // With fixed seeds 1 to 40, at least four of the five dresses must turn up, so the checks above
  // cover skinned dresses as well as the rigid one.
  EXPECT_GE(drawn.size(), 4u);
}

TEST_F(CharacterControllerTest, ADressWithoutItsKindOfRendererLeavesTheOutfitUndone) {
  GameObject& original = MakeCustomer(5, 1, 1, 1);
  // The rigid dress alone, at position 0 where a skinned renderer is expected.
  auto& outfit = *original.GetComponent<CharacterController>();
  // Both lists are cut alike to stay parallel. The other four dresses remain as hidden children,
  // and the rigid one keeps its material at `materials_[4]`.
  outfit.Dresses = {outfit.Dresses[4]};
  outfit.Dressindex = {outfit.Dressindex[4]};
  GameObject& live = engine().Instantiate(original);
  engine().Step();
  EXPECT_EQ(ShownChildren(live, "Dress"), 0);
  // The hair stays hidden too: a dress that cannot be textured stops the rest of the outfit.
  EXPECT_EQ(ShownChildren(live, "Hair"), 0);
  EXPECT_EQ(materials_[4]->mainTexture, nullptr);
  EXPECT_TRUE(log().Contains(
      "CharacterController: dress 0 has no renderer of its kind with a material on its first "
      "child"));
}

TEST_F(CharacterControllerTest, ASecondCustomerRemovesItsOwnObject) {
  GameObject& original = MakeCustomer(1, 1, 1, 1);
  GameObject& first = engine().Instantiate(original);
  // Made after `first` and before any step, so both copies start in the same frame and the earlier
  // one is expected to keep `instance`.
  Ref<GameObject> second(&engine().Instantiate(original));
  engine().Step();
  EXPECT_EQ(CharacterController::instance.Get(), first.GetComponent<CharacterController>());
  // Read through a handle: the removed object is gone after the frame.
  EXPECT_EQ(second.Get(), nullptr);
}

}  // namespace
}  // namespace gp::testing
