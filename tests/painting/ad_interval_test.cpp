// The ad interval: every TotalGems placements (gems with the one-gem stick, triples with
// the three-gem stick) the in-game countdown shows, if an interstitial is available.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/ads_manager.h"
#include "ads/recording_provider.h"
#include "play_fixture.h"

namespace gp::testing {
namespace {

class ThrowingProvider : public RecordingProvider {
  GP_COMPONENT(ThrowingProvider)
 public:
  // Records no call before it throws, so the test that uses this provider looks at the log and not
  // at Checks().
  bool CheckInterstitialIsAvailable() override { throw std::runtime_error("the SDK is gone"); }
};

// Two rows of six red blocks: two triples per row.
const PixelRows kRed12 = {{kRed, kRed, kRed, kRed, kRed, kRed},
                          {kRed, kRed, kRed, kRed, kRed, kRed}};

class InGameAdTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    GameObject& adsObject = engine().CreateGameObject("AdsManager");
    ads = &adsObject.AddComponent<AdsManager>();
    ads->accountName = AdsManager::Account::GooglePlay;
    provider = &adsObject.AddComponent<RecordingProvider>();
    *ads->_adsProvider = InterfaceRef<IAdsProvider>(*provider);
    StartBoard(kRed12);
    BuildPalette();
    ui->enableItems(0);
  }
  void TouchWith(std::size_t cube) {
    pointer().Press(ScreenOfCube(cube));
    pointer().Step();
    pointer().Release();
  }
  // Counts the availability queries that reached the recording provider. Each one marks a moment
  // when the interval was full, whether or not an offer followed.
  int Checks() const {
    return static_cast<int>(
        std::count(provider->calls.begin(), provider->calls.end(), "CheckInterstitialIsAvailable"));
  }

  AdsManager* ads = nullptr;
  RecordingProvider* provider = nullptr;
};

// With an interval of 4, three gems only raise the counter to 3. The fourth fills it, which makes
// one check, shows the loader and sets the counter back to 0.
TEST_F(InGameAdTest, TheOneGemStickCountsGems) {
  ASSERT_EQ(player->TotalGems, 4);  // 30 % of 12 cubes
  for (std::size_t c = 0; c < 3; ++c)
    TouchWith(c);
  EXPECT_EQ(player->TotalGemsPlaced, 3);
  EXPECT_EQ(Checks(), 0);
  EXPECT_FALSE(ui->InGameAdLoader->activeSelf());
  TouchWith(3);
  EXPECT_EQ(player->TotalGemsPlaced, 0);
  EXPECT_EQ(Checks(), 1);
  EXPECT_TRUE(ui->InGameAdLoader->activeSelf());
}

TEST_F(InGameAdTest, TheThreeGemStickCountsTriples) {
  player->StickSelection(1);
  // Cubes 1, 4, 7 and 10 are the middles of the triples 0-2, 3-5, 6-8 and 9-11, so no triple runs
  // over the end of a row. Each triple adds one to the counter, not three.
  for (std::size_t middle : {1u, 4u, 7u})
    TouchWith(middle);
  EXPECT_EQ(player->TotalGemsPlaced, 3);
  EXPECT_EQ(Checks(), 0);
  TouchWith(10);
  EXPECT_EQ(player->TotalGemsPlaced, 0);
  EXPECT_EQ(Checks(), 1);
  EXPECT_TRUE(ui->InGameAdLoader->activeSelf());
}

TEST_F(InGameAdTest, NoOfferWithoutAnAvailableInterstitial) {
  provider->interstitialAvailable = false;
  for (std::size_t c = 0; c < 4; ++c)
    TouchWith(c);
  EXPECT_EQ(Checks(), 1);
  // The counter restarts even when nothing can be offered, so the next check is a full interval
  // away and not at the next gem.
  EXPECT_EQ(player->TotalGemsPlaced, 0);
  EXPECT_FALSE(ui->InGameAdLoader->activeSelf());
}

TEST_F(InGameAdTest, AnErrorInTheCheckIsCaughtAndLoggedAndPlacementGoesOn) {
  auto& throwing = ads->gameObject().AddComponent<ThrowingProvider>();
  *ads->_adsProvider = InterfaceRef<IAdsProvider>(throwing);
  for (std::size_t c = 0; c < 5; ++c)
    TouchWith(c);
  EXPECT_TRUE(log().Contains("Exception : the SDK is gone"));
  EXPECT_FALSE(ui->InGameAdLoader->activeSelf());
  // The fourth gem fills the interval and meets the exception, yet the counter still restarts, so
  // the fifth gem leaves it at 1.
  EXPECT_EQ(player->TotalGemsPlaced, 1);
  // Twelve red blocks less five placed gems leaves 7: the exception cost no placement.
  EXPECT_EQ(Button(0).ColorCountVal, 7);
}

TEST_F(InGameAdTest, AnIntervalOf0NeverOffers) {
  player->TotalGems = 0;
  for (std::size_t c = 0; c < 6; ++c)
    TouchWith(c);
  EXPECT_EQ(Checks(), 0);
  // With no interval to fill, the counter is never reset and simply keeps all six placements.
  EXPECT_EQ(player->TotalGemsPlaced, 6);
}

}  // namespace
}  // namespace gp::testing
