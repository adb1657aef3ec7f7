/*
 * Follows creatives through the interstitial and banner chains: which entries are passed over,
 * which picture is asked for, how it is stored as PNG and what a later start makes of the stored
 * files. Installed games are simulated by a fake device, which must be set on the engine before
 * the manager starts its chains. Several tests use a first start to fill the cache, then change
 * the folder or restart, and read the outcome from the manager's lists and the server's hit
 * counts. The last test checks the package name rule alone.
 */
#include <gmock/gmock.h>

#include <set>

#include "crosspromo_fixture.h"
#include "platform/android.h"
#include "platform/files.h"
#include "support/jpeg_writer.h"

namespace gp::testing {
namespace {

using ::testing::ElementsAre;

// A device with a fixed set of installed apps; a query for "broken.*" fails.
class FakeDevice : public AndroidDevice {
 public:
  explicit FakeDevice(std::set<std::string> installed) : installed_(std::move(installed)) {}
  std::optional<std::string> LaunchIntentFor(std::string_view name) override {
    // A match at position 0 is a prefix test. The message starts with a space because the log line
    // puts it straight after the word "Exception".
    if (name.rfind("broken.", 0) == 0) throw AndroidError(" launch query failed");
    // The name itself serves as the intent, since these tests need only tell a value from no
    // value.
    if (installed_.count(std::string(name))) return std::string(name);
    return std::nullopt;
  }

 private:
  std::set<std::string> installed_;
};

class CreativesTest : public CrossPromoTest {
 protected:
  // The width encodes kind and index: 10 + i for portrait interstitials, 20 + i for landscape ones
  // and 30 + i for banners.
  void ServeAll(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      ServeCreative("/i" + n + ".png", 10 + i, 5, Rgba8{200, 0, 0, 255});
      ServeCreative("/il" + n + ".png", 20 + i, 5, Rgba8{0, 200, 0, 255});
      ServeCreative("/b" + n + ".png", 30 + i, 2, Rgba8{0, 0, 200, 255});
    }
  }
};

// Without a device the query fails, and the failure is logged and answered with "not installed"
// instead of reaching the caller.
TEST_F(CreativesTest, IsAppInstalledOffAndroidLogsAndSaysNo) {
  EXPECT_FALSE(CrossPromotionManager::IsAppInstalled("com.example.game"));
  EXPECT_THAT(log().Texts(), ElementsAre("CrossPromotion: Exception : no Android activity: the "
                                         "game is not running on Android , ID:com.example.game"));
}

TEST_F(CreativesTest, IsAppInstalledAsksTheDevicesPackageManager) {
  SetAndroidDevice(engine(), std::make_shared<FakeDevice>(std::set<std::string>{"com.a.b"}));
  EXPECT_TRUE(CrossPromotionManager::IsAppInstalled("com.a.b"));
  EXPECT_FALSE(CrossPromotionManager::IsAppInstalled("com.a.c"));
  // An app that is simply absent is a normal answer and leaves no log line, unlike the failed
  // query below.
  EXPECT_TRUE(log().Texts().empty());
  EXPECT_FALSE(CrossPromotionManager::IsAppInstalled("broken.query"));
  EXPECT_THAT(log().Texts(), ElementsAre("CrossPromotion: Exception launch query failed"));
}

// The installed game is entry 1 of the interstitials and entry 0 of the banners, so each chain
// must check for itself and go on with the entries that remain.
TEST_F(CreativesTest, InstalledGamesArePassedOverInBothChains) {
  ServeAll(3);
  SetAndroidDevice(engine(),
                   std::make_shared<FakeDevice>(std::set<std::string>{"com.example.one"}));
  ServeCatalogue(CatalogueJson(
      {InterstitialEntry(0, "com.example.zero"), InterstitialEntry(1, "com.example.one"),
       InterstitialEntry(2, "com.example.two")},
      {BannerEntry(0, "com.example.one"), BannerEntry(1, "com.example.zero")}));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return BothReady(); }));
  EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.zero", "com.example.two"));
  EXPECT_THAT(manager().bannerStoreID, ElementsAre("com.example.zero"));
  EXPECT_FALSE(FileExists(Folder() / "Interstitial1.png"));
  EXPECT_FALSE(FileExists(Folder() / "Banner0.png"));
  // The banner at list position 0 is catalogue entry 1, and its file keeps the catalogue's number.
  EXPECT_TRUE(FileExists(Folder() / "Banner1.png"));
}

TEST_F(CreativesTest, LandscapeScreensTakeTheLandscapeCreative) {
  ServeAll(1);
  // Set before the manager is made, because the orientation decides which of an entry's two
  // addresses is downloaded.
  engine().SetScreenSize(1920, 1080);
  ServeCatalogue(CatalogueJson({InterstitialEntry(0, "com.example.zero")}, {}));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return manager()._isCrossPromotionInterstitialReady; }));
  EXPECT_EQ(server().Hits("/i0.png"), 0);
  EXPECT_EQ(server().Hits("/il0.png"), 1);
  EXPECT_EQ(manager().interstitialSprites[0]->texture->Width(), 20);

  // Cached landscape creatives are what later starts show, whatever the orientation.
  RestartEngine();
  MakeManager(CatalogueUrl());
  RunFrames(1);
  ASSERT_EQ(manager().interstitialSprites.size(), 1u);
  EXPECT_EQ(manager().interstitialSprites[0]->texture->Width(), 20);
}

// A creative that is not a picture (or fails) is asked for again, with growing pauses, and
// nothing is written for it.
TEST_F(CreativesTest, ACreativeThatIsNotAPictureIsAskedForAgainLater) {
  ServeAll(2);
  // The status and the content type both claim a picture, so the failure can come only from
  // decoding the body.
  server().Serve("/i1.png", "<html>oops</html>", 200, "image/png");
  ServeCatalogue(CatalogueJson(
      {InterstitialEntry(0, "com.example.zero"), InterstitialEntry(1, "com.example.one")}, {}));
  MakeManager(CatalogueUrl());
  // A third request means that two pauses have passed, and these are measured below.
  ASSERT_TRUE(RunUntil([&] { return server().Hits("/i1.png") >= 3; }, 20));
  const auto failed =
      TimesOf("CrossPromotion: Unable to load Interstitial image from server! (not a picture)");
  const auto asked = TimesOf("CrossPromotion: Reading Interstitial AD Image from Server...");
  ASSERT_GE(failed.size(), 2u);
  // asked[0] is entry 0, asked[1] the first try of entry 1.
  EXPECT_NEAR(asked[2] - failed[0], 1, 0.05);
  // asked[3] is the third try of entry 1, so its pause follows the second failure and has doubled
  // to 2 s.
  EXPECT_NEAR(asked[3] - failed[1], 2, 0.05);
  EXPECT_FALSE(manager()._isCrossPromotionInterstitialReady);
  EXPECT_FALSE(FileExists(Folder() / "Interstitial1.png"));
  // A store id joins the list when its picture has loaded: entry 0 is already there, although the
  // list as a whole is not ready.
  EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.zero"));

  // Once the host sends a picture the chain goes on from the same entry.
  ServeCreative("/i1.png", 3, 3, Rgba8{1, 2, 3, 255});
  ASSERT_TRUE(RunUntil([&] { return manager()._isCrossPromotionInterstitialReady; }, 20));
  EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.zero", "com.example.one"));
  EXPECT_TRUE(FileExists(Folder() / "Interstitial1.png"));
}

TEST_F(CreativesTest, ACreativeOverItsCapIsRefused) {
  // The body is 8 * 1,048,576 + 1 = 8,388,609 bytes, one over the cap. It is no picture either,
  // but the logged reason is the size.
  server().Serve("/i0.png", std::string((8u << 20) + 1, 'x'), 200, "image/png");
  ServeCatalogue(CatalogueJson({InterstitialEntry(0, "com.example.zero")}, {}));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] {
    return log().Count(
               "CrossPromotion: Unable to load Interstitial image from server! (too large)") >= 1;
  }));
  EXPECT_FALSE(FileExists(Folder() / "Interstitial0.png"));
}

// A promoted game's creative that is missing from the cache: the interstitial list stops
// not ready; the banner failure leads to a fresh fetch that downloads it and goes on.
TEST_F(CreativesTest, ADeletedInterstitialCreativeLeavesTheListNotReady) {
  ServeAll(2);
  ServeCatalogue(CatalogueJson(
      {InterstitialEntry(0, "com.example.zero"), InterstitialEntry(1, "com.example.one")},
      {BannerEntry(0, "com.example.zero")}));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return BothReady(); }));
  const int catalogueHits = server().Hits("/catalogue.json");
  // Entry 0 loses its picture while that of entry 1 stays, which shows whether the chain goes past
  // a gap.
  ASSERT_TRUE(DeleteFile(Folder() / "Interstitial0.png"));

  RestartEngine();
  MakeManager(CatalogueUrl());
  RunFrames(30);
  EXPECT_FALSE(manager()._isCrossPromotionInterstitialReady);
  EXPECT_TRUE(manager()._isCrossPromotionBannerReady);
  // The chain stops at the first missing file, so entry 1 is not loaded although its picture is
  // still there.
  EXPECT_TRUE(manager().interstitialSprites.empty());
  // A gap among the interstitials does not cause a new fetch of the catalogue.
  EXPECT_EQ(server().Hits("/catalogue.json"), catalogueHits);
}

TEST_F(CreativesTest, ADeletedBannerCreativeIsFetchedAgain) {
  ServeAll(3);
  ServeCatalogue(
      CatalogueJson({InterstitialEntry(0, "com.example.zero")},
                    {BannerEntry(0, "com.example.zero"), BannerEntry(1, "com.example.one"),
                     BannerEntry(2, "com.example.two")}));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return BothReady(); }));
  ASSERT_TRUE(DeleteFile(Folder() / "Banner1.png"));
  // The baseline: exactly one more request for this picture is expected after the restart.
  const int bannerOneHits = server().Hits("/b1.png");

  RestartEngine();
  log().Clear();
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return BothReady(); }));
  // The failed banner read ends in the same error line as an unreadable catalogue, and the fetch
  // follows from there.
  EXPECT_EQ(log().Count("CrossPromotion: <color=Red>Error while opening CommonLink.plist file "
                        "locally!</color>"),
            1u);
  EXPECT_EQ(server().Hits("/b1.png"), bannerOneHits + 1);
  EXPECT_EQ(server().Hits("/b0.png"), 1);  // loaded from the cache before the failure
  EXPECT_TRUE(FileExists(Folder() / "Banner1.png"));
  // The banner loaded before the failure is listed once, so the server run continues from the
  // missing entry and does not begin the list again.
  EXPECT_THAT(manager().bannerStoreID,
              ElementsAre("com.example.zero", "com.example.one", "com.example.two"));
  // The interstitial chain had finished: its server run only logs its end again.
  EXPECT_EQ(log().Count("CrossPromotion: All Interstitial AD Images Loaded From Server!"), 1u);
  // Still one sprite: the second run through the finished list must not add its picture again.
  EXPECT_EQ(manager().interstitialSprites.size(), 1u);
}

// The cache holds the creative as this system encoded it to PNG, whatever the host sent.
TEST_F(CreativesTest, AJpegCreativeIsCachedAsPng) {
  // The picture is 30 by 20 pixels in a single colour, so any pixel can be used for the comparison
  // below.
  const auto jpeg = JpegOf(30, 20, 240, 120, 10);
  server().Serve("/i0.png", std::string(jpeg.begin(), jpeg.end()), 200, "image/jpeg");
  ServeCatalogue(CatalogueJson({InterstitialEntry(0, "com.example.zero")}, {}));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return manager()._isCrossPromotionInterstitialReady; }));
  const auto cached = DecodePng(FileBytes(Folder() / "Interstitial0.png"));
  ASSERT_TRUE(cached.Ok()) << cached.error;
  EXPECT_EQ(cached.texture->Width(), 30);
  // JPEG is lossy, so the red value may be off by up to 4 from the 240 that went in.
  EXPECT_NEAR(cached.texture->GetPixel32(5, 5).r, 240, 4);
}

// A creative that cannot be written (its folder is gone) stops the chain for this run.
TEST_F(CreativesTest, ACreativeThatCannotBeWrittenStopsTheChain) {
  ServeAll(2);
  // Holding back the first picture leaves a gap between the saved catalogue and the first
  // creative, in which the folder can be removed.
  server().StallNext("/i0.png", 1, 300);
  ServeCatalogue(CatalogueJson(
      {InterstitialEntry(0, "com.example.zero"), InterstitialEntry(1, "com.example.one")}, {}));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return FileExists(CatalogueFile()); }));
  std::filesystem::remove_all(Folder());
  ASSERT_TRUE(RunUntil([&] { return LinesStartingWith("Exception : ") == 1; }));
  // The first retry pause is 1 s, so a chain that was still alive would have asked again within
  // these five seconds.
  RunSeconds(5);
  EXPECT_FALSE(manager()._isCrossPromotionInterstitialReady);
  EXPECT_TRUE(manager().interstitialSprites.empty());
  EXPECT_EQ(server().Hits("/i1.png"), 0);
  // The failed write must not bring the folder back either.
  EXPECT_FALSE(std::filesystem::exists(Folder()));
}

// Catalogue values are outside input: store ids that are not package names and creative
// addresses that are not web addresses never reach the store link or the downloader.
TEST_F(CreativesTest, HostileEntriesArePassedOver) {
  ServeAll(1);
  const std::string good = server().Url("/i0.png");
  // Each of the first eight entries has one bad field. Both picture addresses are checked, so an
  // entry is refused even when the bad one is not the address this screen would use. The last
  // entry is good and shows that the chain gets past the others.
  const std::vector<Entry> hostile = {
      {"com.example.game with spaces", good, good},
      {"com.example.a&referrer=evil", good, good},
      {"market://details?id=com.evil", good, good},
      {"javascript:alert(1)", good, good},
      {"com.example.fine", "file:///etc/passwd", good},
      {"com.example.fine", good, "javascript:alert(1)"},
      {"com.example.fine", "ftp://127.0.0.1/x.png", good},
      {"", good, good},
      {"com.example.zero", good, good},
  };
  ServeCatalogue(CatalogueJson(hostile, hostile));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return BothReady(); }));
  EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.zero"));
  EXPECT_THAT(manager().bannerStoreID, ElementsAre("com.example.zero"));
  EXPECT_EQ(server().Hits("/i0.png"), 2);  // the one good entry of each list
  // One line for each refused entry, indexes 0 to 7, in either list.
  EXPECT_EQ(LinesStartingWith("CrossPromotion: Interstitial entry "), 8u);
  EXPECT_EQ(LinesStartingWith("CrossPromotion: Banner entry "), 8u);
  EXPECT_EQ(log().Count("CrossPromotion: Interstitial entry 1 passed over: the store id "
                        "\"com.example.a&referrer=evil\" is not an Android package name"),
            1u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(FileExists(Folder() / ("Interstitial" + std::to_string(i) + ".png")));
  }
  // The good entry keeps its catalogue index, 8, although it is the first one loaded.
  EXPECT_TRUE(FileExists(Folder() / "Interstitial8.png"));
}

TEST(PackageNameTest, OnlyPackageNamesPass) {
  // A name needs at least two parts joined by dots. Each part starts with a letter and goes on
  // with letters, digits or underscores.
  for (const char* name : {"com.example.game", "a.b", "com.Example_1.x9", "A.B.C"})
    EXPECT_TRUE(IsValidPackageName(name)) << name;
  // These include empty parts, a part that starts with a digit or an underscore, and a trailing
  // newline, which must not slip through at the end of an otherwise good name.
  for (const char* name :
       {"", "com", "com.", ".com", "com..x", "1com.x", "com.1x", "com.x-y", "com.x y", "com.x&y=1",
        "com.x/y", "market://details?id=a.b", "com.x\n", "com._x"})
    EXPECT_FALSE(IsValidPackageName(name)) << name;
  // The limit is 255 characters including the dot: 2 + 253 passes, 2 + 254 does not.
  EXPECT_TRUE(IsValidPackageName("a." + std::string(253, 'b')));
  EXPECT_FALSE(IsValidPackageName("a." + std::string(254, 'b')));
}

}  // namespace
}  // namespace gp::testing
