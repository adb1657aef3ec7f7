// Catalogues, creatives and cached files that are wrong in the ways a server or a device can
// make them: none of them stops the game or the loading of the other creatives.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>

#include "crosspromo/cross_promotion_ads_provider.h"
#include "crosspromo_fixture.h"
#include "platform/files.h"

namespace gp::testing {
namespace {

using ::testing::ElementsAre;

class HostileCatalogueTest : public CrossPromoTest {
 protected:
  std::size_t LinesEndingWith(const std::string& suffix) {
    std::size_t count = 0;
    for (const auto& text : log().Texts())
      count += text.size() >= suffix.size() &&
               text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    return count;
  }
  void ServeGood(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      ServeCreative("/i" + n + ".png", 10 + i, 5, Rgba8{200, 0, 0, 255});
      ServeCreative("/il" + n + ".png", 20 + i, 5, Rgba8{0, 200, 0, 255});
      ServeCreative("/b" + n + ".png", 30 + i, 2, Rgba8{0, 0, 200, 255});
    }
  }
};

// A refresh time of 0 (or one past an hour) is replaced with the default and an error line;
// showing the banner through the ads provider keeps its answer and throws nothing.
TEST_F(HostileCatalogueTest, ABadRefreshTimeIsReplacedAndTheBannerShows) {
  for (const int refresh : {0, -5, 3601}) {
    SCOPED_TRACE(refresh);
    RestartEngine();
    std::filesystem::remove_all(Folder());
    log().Clear();
    ServeGood(1);
    ServeCatalogue(CatalogueJson({}, {BannerEntry(0, "com.example.zero")}, refresh));
    MakeManager(CatalogueUrl());
    auto& provider = engine().CreateGameObject("Ads").AddComponent<CrossPromotionAdsProvider>();
    ASSERT_TRUE(RunUntil([&] { return manager()._isCrossPromotionBannerReady; }));
    EXPECT_EQ(manager().crossPromotionData->bannerGamesList.bannerRefreshTime, 10);
    EXPECT_EQ(log().Count("CrossPromotion: bannerRefreshTime " + std::to_string(refresh) +
                          " is outside 1 to 3600 seconds; the banner changes every 10 seconds"),
              1u);
    bool shown = false;
    EXPECT_NO_THROW(shown = provider.ShowBannerAd({}, {}, {}));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(manager().IsInvoking("RefreshCrossPromotionBannerAD"));
    RunSeconds(0.2);
    EXPECT_TRUE(banner_->gameObject().activeSelf());
  }
}

// A creative that keeps failing is asked for with the growing pauses, then passed over; the
// entries after it load and show.
TEST_F(HostileCatalogueTest, ACreativeThatKeepsFailingIsPassedOver) {
  struct Case {
    const char* name;
    std::function<void(LocalWebServer&)> spoil;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"404", [](LocalWebServer& s) { s.Remove("/i0.png"); }, "HTTP status 404"},
      {"not a picture",
       [](LocalWebServer& s) { s.Serve("/i0.png", "<html>oops</html>", 200, "image/png"); },
       "not a picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    std::filesystem::remove_all(Folder());
    log().Clear();
    ServeGood(3);
    c.spoil(server());
    const int hitsBefore = server().Hits("/i0.png");
    ServeCatalogue(CatalogueJson(
        {InterstitialEntry(0, "com.example.zero"), InterstitialEntry(1, "com.example.one"),
         InterstitialEntry(2, "com.example.two")},
        {BannerEntry(0, "com.example.zero")}));
    MakeManager(CatalogueUrl());
    ASSERT_TRUE(RunUntil([&] { return BothReady(); }));
    EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.one", "com.example.two"));
    EXPECT_EQ(server().Hits("/i0.png") - hitsBefore, 5);
    const std::string failedLine =
        std::string("CrossPromotion: Unable to load Interstitial image from server! (") + c.reason +
        ")";
    const auto failed = TimesOf(failedLine);
    const auto asked = TimesOf("CrossPromotion: Reading Interstitial AD Image from Server...");
    ASSERT_EQ(failed.size(), 5u);
    ASSERT_GE(asked.size(), 5u);
    const double pauses[] = {1, 2, 4, 8};
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_NEAR(asked[i + 1] - failed[i], pauses[i], 0.05) << "pause " << i;
    EXPECT_EQ(log().Count("CrossPromotion: Interstitial entry 0 passed over after 5 failed "
                          "downloads"),
              1u);
    EXPECT_FALSE(FileExists(Folder() / "Interstitial0.png"));
    EXPECT_TRUE(FileExists(Folder() / "Interstitial2.png"));
    manager().ShowCrossPromotionInterstitialAD({}, {}, {});
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_NE(picture_->overrideSprite, nullptr);
  }
}

// A cached creative that does not decode, cannot be read or is not a regular file is
// fetched again from its address and replaced; the catalogue is not fetched again.
TEST_F(HostileCatalogueTest, AnUnusableCachedCreativeIsFetchedAgain) {
  struct Case {
    const char* name;
    const char* file;
    const char* path;
    std::function<void(const std::filesystem::path&)> spoil;
  };
  const auto truncate = [](const std::filesystem::path& file) {
    auto bytes = ReadFileBytes(file).value();
    bytes.resize(bytes.size() / 2);
    WriteFileBytes(file, bytes);
  };
  const auto garbage = [](const std::filesystem::path& file) {
    WriteFileText(file, "this is not a picture");
  };
  const auto empty = [](const std::filesystem::path& file) { WriteFileText(file, ""); };
  const auto unreadable = [](const std::filesystem::path& file) {
    std::filesystem::permissions(file, std::filesystem::perms::none);
  };
  const auto fifo = [](const std::filesystem::path& file) {
    DeleteFile(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  };
  const std::vector<Case> cases = {
      {"truncated", "Interstitial0.png", "/i0.png", truncate},
      {"garbage", "Interstitial0.png", "/i0.png", garbage},
      {"empty", "Interstitial1.png", "/i1.png", empty},
      {"unreadable", "Interstitial0.png", "/i0.png", unreadable},
      {"fifo", "Interstitial0.png", "/i0.png", fifo},
      {"banner fifo", "Banner0.png", "/b0.png", fifo},
      {"banner garbage", "Banner0.png", "/b0.png", garbage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    std::filesystem::remove_all(Folder());
    ServeGood(2);
    ServeCatalogue(CatalogueJson(
        {InterstitialEntry(0, "com.example.zero"), InterstitialEntry(1, "com.example.one")},
        {BannerEntry(0, "com.example.zero")}));
    MakeManager(CatalogueUrl());
    ASSERT_TRUE(RunUntil([&] { return BothReady(); }));
    c.spoil(Folder() / c.file);
    if (std::string(c.name) == "unreadable" && ReadFileBytes(Folder() / c.file))
      continue;  // running with rights that read anything
    const int catalogueHits = server().Hits("/catalogue.json");
    const int creativeHits = server().Hits(c.path);

    RestartEngine();
    log().Clear();
    MakeManager(CatalogueUrl());
    ASSERT_TRUE(RunUntil([&] { return BothReady(); }));
    EXPECT_EQ(manager().interstitialSprites.size(), 2u);
    EXPECT_EQ(manager().bannerSprites.size(), 1u);
    EXPECT_EQ(server().Hits(c.path), creativeHits + 1);
    EXPECT_EQ(server().Hits("/catalogue.json"), catalogueHits);
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder() / c.file));
    EXPECT_TRUE(DecodePng(FileBytes(Folder() / c.file)).Ok());
    EXPECT_FALSE(FileExists(AtomicWriteTempPath(Folder() / c.file)));
    EXPECT_EQ(LinesEndingWith("; fetching it again from its address"), 1u);
  }
}

// An entry with only one creative is kept for the orientation it has, and passed over (with
// its line) in the other.
TEST_F(HostileCatalogueTest, AnEntryWithOneOrientationIsKeptForIt) {
  ServeGood(1);
  const Entry portraitOnly{"com.example.zero", server().Url("/i0.png"), ""};
  const Entry landscapeOnly{"com.example.one", "", server().Url("/il0.png")};
  ServeCatalogue(CatalogueJson({portraitOnly, landscapeOnly}, {}));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return manager()._isCrossPromotionInterstitialReady; }));
  EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.zero"));
  EXPECT_TRUE(log().Contains(
      "CrossPromotion: Interstitial entry 1 passed over: it has no portrait creative"));

  // Read back from the cache: the cached creative serves whatever the orientation.
  RestartEngine();
  engine().SetScreenSize(1920, 1080);
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return manager()._isCrossPromotionInterstitialReady; }));
  // Entry 1 was passed over in portrait: in landscape its creative is fetched now.
  EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.zero", "com.example.one"));
  EXPECT_EQ(server().Hits("/il0.png"), 1);
  EXPECT_TRUE(FileExists(Folder() / "Interstitial1.png"));

  // Back in portrait, both come from the cache.
  RestartEngine();
  MakeManager(CatalogueUrl());
  RunFrames(1);
  EXPECT_TRUE(manager()._isCrossPromotionInterstitialReady);
  EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.zero", "com.example.one"));
}

TEST_F(HostileCatalogueTest, InLandscapeOnlyLandscapeCreativesAreAskedFor) {
  ServeGood(1);
  engine().SetScreenSize(1920, 1080);
  ServeCatalogue(CatalogueJson({{"com.example.zero", server().Url("/i0.png"), ""},
                                {"com.example.one", "", server().Url("/il0.png")}},
                               {}));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return manager()._isCrossPromotionInterstitialReady; }));
  EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.one"));
  EXPECT_EQ(server().Hits("/i0.png"), 0);
  EXPECT_TRUE(log().Contains(
      "CrossPromotion: Interstitial entry 0 passed over: it has no landscape creative"));
}

}  // namespace
}  // namespace gp::testing
