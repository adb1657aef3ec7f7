// Placing the gem art on its product by the kind's template: when, how fast, which
// template, and how a keychain level reaches its finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "level_fixture.h"

namespace gp::testing {
namespace {

constexpr double kFrame = 1.0 / 60;

float DegreesBetween(const Quat& a, const Quat& b) {
  const float dot = std::min(1.0f, std::fabs(glm::dot(a, b)));
  return glm::degrees(2 * std::acos(dot));
}

struct PlacingCase {
  int kind;
  double move;  // seconds of the slide
  double turn;  // seconds of the turn
  int entry;    // the template used when the keychain position drawn is 1
};

std::ostream& operator<<(std::ostream& out, const PlacingCase& c) {
  return out << "kind " << c.kind;
}

const PlacingCase kPlacingCases[] = {
    {0, 3, 1, 0},                // phone: slides for 3 s, turns in 1 s
    {1, 0, 0, 0},                // bag and book: at once
    {2, 0, 0, 0}, {3, 1, 1, 1},  // phone keychain: the template of the drawn position
    {4, 1, 1, 0},                // bag and book keychains: always template 0
    {5, 1, 1, 0},
};

class ProductPlacingTest : public LevelTest, public ::testing::WithParamInterface<PlacingCase> {
 protected:
  // Starts the level of this kind; returns the time the placing starts.
  double Begin(int kind) {
    MakeLevel();
    engine().Step();
    player->RandomEndProductDemand = kind;
    player->RandomGemArtDemand = 0;
    const double play = engine().time();
    player->InstantiateGemProduct();  // Play
    art = player->CurrentGemArt.Get();
    if (kind < 3) return play + 0.5;
    // The board is complete: the product is created and the art hung on the drawn holder.
    player->InstantiateEndProduct();
    engine().Step();  // the product starts: its move-in and its keychain draw
    const double moveIn = engine().time() - kFrame;
    ProductInfo& info = *ProductInfo::Instance;
    int shown = -1;
    for (int k = 0; k < 2; ++k) {
      if (info.MobilePhoneKeychains[static_cast<std::size_t>(k)]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two keychains shown";
        shown = k;
      }
    }
    EXPECT_EQ(shown, info.randomKeychainPos == 0 ? 0 : 1);
    art->transform().SetParent(
        &info.MobilePhoneKeychainsGemsHolders[static_cast<std::size_t>(info.randomKeychainPos)]
             ->transform(),
        true);
    info.randomKeychainPos = 1;  // read again when the move-in ends
    return moveIn + 1;
  }

  GameObject* art = nullptr;
};

TEST_P(ProductPlacingTest, TheGemArtTakesItsTemplatePoseAtTheKindsPace) {
  const PlacingCase& c = GetParam();
  const double placing = Begin(c.kind);
  ASSERT_NE(art, nullptr);
  Transform& pose = art->transform();
  const Vec3 targetPosition = PlacingPosition(c.kind, c.entry);
  const Quat targetRotation = EulerToQuat(PlacingEuler(c.kind));
  GameObject& main = *ProductInfo::Instance->MainProduct;
  auto* collider = art->GetComponent<BoxCollider>();
  ASSERT_NE(collider, nullptr);

  RunUntil(0, placing - 2 * kFrame);
  EXPECT_EQ(pose.localScale(), Vec3(1)) << "placed too early";
  EXPECT_FALSE(collider->enabled());
  RunUntil(0, placing + 2 * kFrame);
  EXPECT_EQ(pose.localScale(), PlacingScale(c.kind)) << "the scale comes at once";
  EXPECT_EQ(collider->enabled(), c.kind > 2);
  if (c.move == 0) {
    EXPECT_NEAR(glm::distance(pose.localPosition(), targetPosition), 0, 1e-4f);
    EXPECT_LT(DegreesBetween(pose.localRotation(), targetRotation), 0.01f);
    return;
  }
  const float startDistance = glm::distance(pose.localPosition(), targetPosition);
  auto finishBegun = [&] { return main.transform().localPosition() != Vec3(0); };
  auto expectStillSliding = [&](const char* when) {
    EXPECT_GT(glm::distance(pose.localPosition(), targetPosition), 1e-3f) << when;
    EXPECT_FLOAT_EQ(camera->orthographicSize, 200) << when;
    EXPECT_FALSE(finishBegun()) << when;
  };
  RunUntil(0, placing + std::min(c.move, c.turn) - 2 * kFrame);
  EXPECT_GT(DegreesBetween(pose.localRotation(), targetRotation), 0.1f) << "turned too fast";
  expectStillSliding("just before the turn ends");
  RunUntil(0, placing + c.turn + 2 * kFrame);
  EXPECT_LT(DegreesBetween(pose.localRotation(), targetRotation), 0.01f) << "turned";
  if (c.move > c.turn) {
    EXPECT_GT(glm::distance(pose.localPosition(), targetPosition), startDistance * 0.5f);
    RunUntil(0, placing + c.move - 2 * kFrame);
    expectStillSliding("just before the slide ends");
  }
  // A keychain level's finish starts with the end of the slide: the camera takes the
  // finish size and the product moves toward its capture pose.
  RunUntil(0, placing + c.move + 4 * kFrame);
  EXPECT_NEAR(glm::distance(pose.localPosition(), targetPosition), 0, 1e-4f);
  if (c.kind > 2) {
    EXPECT_FLOAT_EQ(camera->orthographicSize, 180);
    EXPECT_TRUE(finishBegun()) << "the finish sequence has not begun";
  } else {
    EXPECT_FLOAT_EQ(camera->orthographicSize, 200) << "kinds 0 to 2 finish on completion";
    EXPECT_FALSE(finishBegun());
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProductPlacingTest, ::testing::ValuesIn(kPlacingCases));

class KeychainDrawTest : public LevelTest {};

TEST_F(KeychainDrawTest, APhoneKeychainWithOneHolderAlwaysUsesPositionZero) {
  MakeLevel();
  ProductInfo& templateInfo = *player->_EndProducts[3]->GetComponent<ProductInfo>();
  templateInfo.MobilePhoneKeychainsGemsHolders.resize(1);
  engine().Step();
  player->RandomEndProductDemand = 3;
  player->InstantiateGemProduct();
  for (int level = 0; level < 8; ++level) {
    player->InstantiateEndProduct();
    GameObject& product = *player->CurrentProduct;
    engine().Step();
    ProductInfo& info = *product.GetComponent<ProductInfo>();
    EXPECT_EQ(info.randomKeychainPos, 0);
    EXPECT_TRUE(info.MobilePhoneKeychains[0]->activeSelf());
    EXPECT_FALSE(info.MobilePhoneKeychains[1]->activeSelf());
    EXPECT_EQ(info.ProductNum, 3);
    Destroy(product);
    engine().Step();
  }
}

TEST_F(KeychainDrawTest, BothPositionsOfTwoHoldersAreDrawn) {
  MakeLevel();
  engine().Step();
  player->RandomEndProductDemand = 4;
  player->InstantiateGemProduct();
  std::set<int> drawn;
  for (int level = 0; level < 20; ++level) {
    player->InstantiateEndProduct();
    GameObject& product = *player->CurrentProduct;
    engine().Step();
    drawn.insert(product.GetComponent<ProductInfo>()->randomKeychainPos);
    Destroy(product);
    engine().Step();
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1}));
}

TEST_F(KeychainDrawTest, AKindOutsideTheTablePlacesNothingAndStartsNoFinish) {
  MakeLevel();
  engine().Step();
  player->RandomEndProductDemand = 1;
  player->InstantiateGemProduct();
  engine().Step();  // the product starts and takes the level's kind
  ProductInfo& info = *ProductInfo::Instance;
  info.ProductNum = 6;
  engine().RunFor(1);
  EXPECT_EQ(player->CurrentGemArt->transform().localScale(), Vec3(1));
  EXPECT_FLOAT_EQ(camera->orthographicSize, 200);
}

}  // namespace
}  // namespace gp::testing
