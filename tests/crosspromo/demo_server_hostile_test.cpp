// The demo server's hostile routes replay what a bad catalogue server does; the manager
// goes on through each of them.
#include <gmock/gmock.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "crosspromo/cross_promotion_ads_provider.h"
#include "crosspromo_fixture.h"

namespace gp::testing {
namespace {

// The build has to define GEMPAINT_SOURCE_DIR, since the server script is run from the source
// tree.
const std::filesystem::path kSource = GEMPAINT_SOURCE_DIR;

// tools/crosspromo_server.py on a free port of 127.0.0.1, stopped when this goes.
class DemoServer {
 public:
  // The shell puts the server in the background and echoes its process id, so the pipe carries
  // first the id and then the line with the address. Port 0 lets the system pick a free port, and
  // -u keeps Python from holding that line back in a buffer.
  explicit DemoServer(const std::string& options = "") {
    const std::string command = "python3 -u '" +
                                (kSource / "tools" / "crosspromo_server.py").string() +
                                "' --port 0 " + options + " 2>/dev/null & echo $!";
    pipe_ = ::popen(command.c_str(), "r");
    if (!pipe_) return;
    char pidLine[64] = {}, servingLine[512] = {};
    if (!std::fgets(pidLine, sizeof pidLine, pipe_)) return;
    pid_ = std::atoi(pidLine);
    // Blocks until the server has announced itself, so a test can connect right after
    // construction. If the server ends first, the read fails and base() stays empty, which the
    // tests assert against.
    if (!std::fgets(servingLine, sizeof servingLine, pipe_)) return;
    const std::string line = servingLine;
    const auto start = line.find("http://");
    const auto end = line.find("/catalogue.json");
    if (start != std::string::npos && end != std::string::npos)
      base_ = line.substr(start, end - start);
  }
  ~DemoServer() {
    // The check matters because kill with process id 0 signals the caller's whole process group,
    // the test itself included.
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    if (pipe_) ::pclose(pipe_);
  }
  // A copy would signal the same process and close the same pipe a second time.
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;
  // "http://127.0.0.1:<port>", or "" when the server did not start.
  const std::string& base() const { return base_; }

 private:
  FILE* pipe_ = nullptr;
  int pid_ = 0;
  std::string base_;
};

using DemoServerHostileTest = CrossPromoTest;

TEST_F(DemoServerHostileTest, AZeroRefreshTimeIsReplacedAndTheBannerShows) {
  DemoServer demo;
  ASSERT_FALSE(demo.base().empty());
  MakeManager(demo.base() + "/hostile/zero-refresh.json");
  auto& provider = engine().CreateGameObject("Ads").AddComponent<CrossPromotionAdsProvider>();
  ASSERT_TRUE(RunUntil([&] { return manager()._isCrossPromotionBannerReady; }));
  EXPECT_EQ(manager().crossPromotionData->bannerGamesList.bannerRefreshTime, 10);
  EXPECT_TRUE(
      log().Contains("CrossPromotion: bannerRefreshTime 0 is outside 1 to 3600 "
                     "seconds; the banner changes every 10 seconds"));
  EXPECT_TRUE(provider.ShowBannerAd({}, {}, {}));
  // Long enough for the first refresh, which comes 0.1 s after the show and is what makes the
  // banner visible.
  RunSeconds(0.2);
  EXPECT_TRUE(banner_->gameObject().activeSelf());
}

TEST_F(DemoServerHostileTest, BadCreativesFirstArePassedOverAndTheOthersLoad) {
  DemoServer demo;
  ASSERT_FALSE(demo.base().empty());
  MakeManager(demo.base() + "/hostile/bad-first.json");
  ASSERT_TRUE(RunUntil([&] { return BothReady(); }));
  EXPECT_THAT(manager().bannerStoreID,
              ::testing::ElementsAre("com.brightpebble.bubblegarden", "com.brightpebble.tiletumble",
                                     "com.brightpebble.starchef"));
  EXPECT_EQ(manager().interstitialSprites.size(), 3u);
  // Five lines for each reason: a creative that keeps failing is tried five times before the
  // loading moves on to the next entry.
  EXPECT_EQ(log().Count("CrossPromotion: Unable to load banner image from server! (HTTP status "
                        "404)"),
            5u);
  EXPECT_EQ(log().Count("CrossPromotion: Unable to load banner image from server! (not a "
                        "picture)"),
            5u);
  manager().ShowCrossPromotionInterstitialAD({}, {}, {});
  EXPECT_TRUE(panel_->activeSelf());
}

// With a short low-speed limit the dripping catalogue ends as timed out in about a second.
TEST_F(DemoServerHostileTest, ADrippingCatalogueEndsAtTheLowSpeedLimit) {
  DemoServer demo("--drip-seconds 0.5");
  ASSERT_FALSE(demo.base().empty());
  // Set before the manager exists, so that its catalogue request already runs under this limit.
  SetWebRequestLowSpeedLimit(engine(), 1000, 1);
  MakeManager(demo.base() + "/hostile/drip.json");
  EXPECT_TRUE(RunUntil(
      [&] {
        return log().Contains(
            "CrossPromotion: Unable to Load Cross promotion! Check your URL! (timed out)");
      },
      8));
  // A download that was cut off must leave no catalogue in the cache for a later start to read.
  EXPECT_FALSE(FileExists(CatalogueFile()));
}

}  // namespace
}  // namespace gp::testing
