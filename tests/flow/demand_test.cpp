// The customer's demand: which gem art on which product, from the stored "Level" and
// "Mobile"; the demand line, the hint in the hand and the speech bubble; what Play creates.
#include <gtest/gtest.h>

#include <set>

#include "flow/activate_player_hint.h"
#include "level_fixture.h"

namespace gp::testing {
namespace {

constexpr int kRandom = -1;  // drawn at random: any value in range, not always the same
constexpr int kAbsent = -2;  // the key is not stored

struct DemandCase {
  const char* name;
  int level;
  int mobile;  // stored "Mobile" before the draw, or kAbsent
  int gemArts;
  int kind;         // expected product kind, or kRandom
  int gemArt;       // expected gem art index, or kRandom
  int mobileAfter;  // stored "Mobile" after the draw, or kAbsent
};

std::ostream& operator<<(std::ostream& out, const DemandCase& c) {
  return out << c.name;
}

const DemandCase kDemandCases[] = {
    // The opening levels walk the kinds with the gem art of the same index; "Mobile" stays.
    {"Level0", 0, 2, 9, 0, 0, 2},
    {"Level1", 1, 2, 9, 1, 1, 2},
    {"Level2", 2, 2, 9, 2, 2, 2},
    {"Level3", 3, kAbsent, 9, 3, 3, kAbsent},
    {"Level4", 4, 2, 9, 4, 4, 2},
    {"Level5", 5, 2, 9, 5, 5, 2},
    // Past them, three drawn products and then one phone.
    {"Level6Mobile3ForcesThePhone", 6, 3, 9, 0, 6, 0},
    {"Level6Mobile7ForcesThePhone", 6, 7, 9, 0, 6, 0},
    {"Level6Mobile2Draws", 6, 2, 9, kRandom, 6, 3},
    {"Level6WithoutMobileDraws", 6, kAbsent, 9, kRandom, 6, 1},
    {"Level8HasItsOwnGemArt", 8, 3, 9, 0, 8, 0},
    {"Level9AtTheGemArtCountDrawsOne", 9, 3, 9, 0, kRandom, 0},
    {"Level40DrawsAGemArt", 40, 3, 9, 0, kRandom, 0},
    {"Level6WithSixGemArtsDrawsOne", 6, 0, 6, kRandom, kRandom, 1},
};

class DemandTest : public LevelTest, public ::testing::WithParamInterface<DemandCase> {
 protected:
  void Store(std::string_view key, int value) {
    if (value == kAbsent) {
      engine().settings().DeleteKey(key);
    } else {
      engine().settings().SetInt(key, value);
    }
  }
};

TEST_P(DemandTest, TheStoredLevelChoosesKindAndGemArt) {
  const DemandCase& c = GetParam();
  MakeLevel(c.gemArts);
  std::set<int> kinds, gemArts;
  // A random choice shows itself over a few draws: every draw in range, not all the same.
  const int draws = c.kind == kRandom || c.gemArt == kRandom ? 40 : 1;
  for (int draw = 0; draw < draws; ++draw) {
    Store("Level", c.level);
    Store("Mobile", c.mobile);
    if (draw == 0) {
      engine().Step();  // the controller's start draws the demand
    } else {
      player->DrawDemand();
    }
    EXPECT_EQ(player->CurrentLevel, c.level);
    kinds.insert(player->RandomEndProductDemand);
    gemArts.insert(player->RandomGemArtDemand);
    if (c.mobileAfter == kAbsent) {
      EXPECT_FALSE(engine().settings().HasKey("Mobile"));
    } else {
      EXPECT_EQ(engine().settings().GetInt("Mobile"), c.mobileAfter);
    }
  }
  auto expectChoice = [](const std::set<int>& seen, int expected, int count, const char* what) {
    if (expected == kRandom) {
      EXPECT_GT(seen.size(), 1u) << what << " is always the same";
      EXPECT_GE(*seen.begin(), 0) << what;
      EXPECT_LT(*seen.rbegin(), count) << what;
    } else {
      EXPECT_EQ(seen, std::set<int>{expected}) << what;
    }
  };
  expectChoice(kinds, c.kind, 6, "product kind");
  expectChoice(gemArts, c.gemArt, c.gemArts, "gem art");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Levels, DemandTest, ::testing::ValuesIn(kDemandCases),
                         [](const auto& info) { return std::string(info.param.name); });

class DemandLineTest : public LevelTest {};

TEST_F(DemandLineTest, TheBubbleAsksForTheGemArtOnTheProductAndTheHandHoldsItsHint) {
  engine().settings().SetInt("Level", 4);
  MakeLevel();
  engine().Step();
  EXPECT_EQ(demandLine->text, "I want Art 4 on My Bag Keychain");
  ASSERT_EQ(hand->transform().childCount(), 1);
  const Transform& hint = hand->transform().GetChild(0);
  EXPECT_EQ(hint.gameObject().name.rfind("Bag Keychain Hint", 0), 0u) << hint.gameObject().name;
  // Placed by its own local pose relative to the hand.
  EXPECT_EQ(hint.localPosition(), Vec3(0, 22, -8));
}

TEST_F(DemandLineTest, ALevelPastTheCatalogueLimitsDrawsNoDemand) {
  // Level 4 of six products asks for gem art 4, but there are only four.
  engine().settings().SetInt("Level", 4);
  MakeLevel(4);
  player->RandomEndProductDemand = 2;
  engine().Step();
  EXPECT_EQ(player->RandomEndProductDemand, 2);
  EXPECT_EQ(demandLine->text, "");
  EXPECT_EQ(hand->transform().childCount(), 0);
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(DemandLineTest, TheHintShowsTheMenuItemsAndASecondLaterTheBubble) {
  MakeLevel();
  GameObject& customer = engine().CreateGameObject("Player");
  auto& trigger = customer.AddComponent<ActivatePlayerHint>();
  engine().Step();
  OperationList operations;
  trigger.Operations(operations);
  const auto* hintAppear = operations.Find("HintAppear");
  ASSERT_NE(hintAppear, nullptr);
  const double start = engine().time();
  (*hintAppear)();
  EXPECT_TRUE(menuItems->activeSelf());
  EXPECT_FALSE(bubble->activeSelf());
  RunUntil(start, 0.98);
  EXPECT_FALSE(bubble->activeSelf());
  RunUntil(start, 1.02);
  EXPECT_TRUE(bubble->activeSelf());
}

TEST_F(DemandLineTest, ABubbleGoneBeforeTheSecondIsNotShown) {
  MakeLevel();
  engine().Step();
  const double start = engine().time();
  player->PlayerHintAppear();
  Destroy(*bubble);
  RunUntil(start, 1.1);
  EXPECT_TRUE(menuItems->activeSelf());
  EXPECT_FALSE(player->PlayerHint);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Keychain kinds paint the gem art on its own: the product comes at completion.
class GemProductTest : public LevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(GemProductTest, PlayCreatesTheGemArtAndOnlyForKindsUpTo2ItsProduct) {
  const int kind = GetParam();
  MakeLevel();
  engine().Step();
  player->RandomEndProductDemand = kind;
  player->RandomGemArtDemand = 7;
  player->InstantiateGemProduct();
  GameObject* art = player->CurrentGemArt.Get();
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->name.rfind("Art 7", 0), 0u) << art->name;
  if (kind > 2) {
    EXPECT_FALSE(player->CurrentProduct);
    EXPECT_EQ(ProductInfo::Instance.Get(), nullptr);
    EXPECT_EQ(art->transform().parent(), nullptr);
  } else {
    GameObject* product = player->CurrentProduct.Get();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->name.rfind(kProductNames[static_cast<std::size_t>(kind)], 0), 0u);
    ASSERT_NE(ProductInfo::Instance.Get(), nullptr);
    EXPECT_EQ(&ProductInfo::Instance->gameObject(), product);
    EXPECT_EQ(art->transform().parent(), &ProductInfo::Instance->MainProduct->transform());
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GemProductTest, ::testing::Range(0, 6));

TEST_F(LevelTest, AProductKindWithoutItsEndProductMakesNoGemArt) {
  MakeLevel();
  engine().Step();
  player->_EndProducts.resize(1);
  player->RandomEndProductDemand = 2;
  player->RandomGemArtDemand = 7;
  player->InstantiateGemProduct();
  EXPECT_FALSE(player->CurrentGemArt);
  EXPECT_FALSE(player->CurrentProduct);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("no end product of kind 2"), std::string::npos) << Errors()[0];
}

}  // namespace
}  // namespace gp::testing
