/*
 * Runs the cross-promotion manager against a local web server and checks what ends up in the cache
 * folder, in the manager's lists and in the log. A typical test serves a catalogue, makes a
 * manager, steps frames until a condition holds and then compares files, hit counts and log lines.
 * RestartEngine followed by a second MakeManager plays the next start of the app: the cache folder
 * and the server's counters carry over. The order matters, because a manager acts on what the
 * server and the folder hold when it starts. Some tests call the static JsonConverter directly and
 * need neither server nor manager.
 */
#include <gmock/gmock.h>

#include "crosspromo_fixture.h"
#include "platform/files.h"

namespace gp::testing {
namespace {

using ::testing::ElementsAre;

// Holds one mixed catalogue, so that the first-fetch test and the cached-start test judge the same
// input.
class CatalogueTest : public CrossPromoTest {
 protected:
  // Interstitial entries 0, 1 (this app itself) and 2; banner entries 0 and 1.
  std::string ThreeAndTwo() {
    // The width is 4 + i, so a loaded sprite tells which entry it came from: width 6 can be entry
    // 2 and no other.
    for (int i = 0; i < 3; ++i)
      ServeCreative("/i" + std::to_string(i) + ".png", 4 + i, 3, Rgba8{50, 60, 70, 255});
    for (int i = 0; i < 2; ++i)
      ServeCreative("/b" + std::to_string(i) + ".png", 8, 2 + i, Rgba8{90, 10, 10, 255});
    // The app's own entry sits in the middle, so passing over it makes list positions differ from
    // catalogue indexes. The final 7 is the banner refresh time, chosen apart from the default of
    // 10 so that reading it can be told from falling back.
    return CatalogueJson(
        {InterstitialEntry(0, "com.example.zero"), InterstitialEntry(1, kOwnId),
         InterstitialEntry(2, "com.example.two")},
        {BannerEntry(0, "com.example.bannerzero"), BannerEntry(1, "com.example.bannerone")}, 7);
  }
};

// Covers the whole server path in one run: the catalogue is saved, each entry that is not passed
// over is downloaded, saved and listed, and the ready flags rise at the end of the chains.
TEST_F(CatalogueTest, AFirstFetchCachesTheDocumentAndTheCreatives) {
  const std::string document = ThreeAndTwo();
  ServeCatalogue(document);
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return BothReady(); }));

  EXPECT_EQ(FileBytes(CatalogueFile()), ExpectedCatalogueFile(document));
  // File names carry the catalogue index, not the position in the loaded list, so the gap at 1
  // stays. A cached start depends on this, since it walks the same catalogue and looks for the
  // same numbers.
  EXPECT_TRUE(FileExists(Folder() / "Interstitial0.png"));
  EXPECT_FALSE(FileExists(Folder() / "Interstitial1.png"));  // this app: passed over
  EXPECT_TRUE(FileExists(Folder() / "Interstitial2.png"));
  EXPECT_TRUE(FileExists(Folder() / "Banner0.png"));
  EXPECT_TRUE(FileExists(Folder() / "Banner1.png"));
  // No hit at all shows that the entry is passed over before its download, not just before its
  // file is written.
  EXPECT_EQ(server().Hits("/i1.png"), 0);

  // Positions count loaded creatives: 0 and 1 hold catalogue entries 0 and 2.
  EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.zero", "com.example.two"));
  // Fatal on a wrong size, because the lines below index into the vector.
  ASSERT_EQ(manager().interstitialSprites.size(), 2u);
  EXPECT_EQ(manager().interstitialSprites[0]->texture->Width(), 4);
  // Position 1 holds entry 2: 4 + 2 = 6.
  EXPECT_EQ(manager().interstitialSprites[1]->texture->Width(), 6);
  EXPECT_EQ(manager().interstitialSprites[1]->pivot, Vec2(0.5f, 0.5f));
  EXPECT_EQ(manager().interstitialSprites[1]->pixelsPerUnit, 100);
  EXPECT_THAT(manager().bannerStoreID,
              ElementsAre("com.example.bannerzero", "com.example.bannerone"));
  EXPECT_EQ(manager().crossPromotionData->bannerGamesList.bannerRefreshTime, 7);
  // The cached picture is the creative as this system encoded it.
  const auto cached = DecodePng(FileBytes(Folder() / "Interstitial2.png"));
  ASSERT_TRUE(cached.Ok());
  // PNG is lossless, so the colour must match exactly.
  EXPECT_EQ(cached.texture->GetPixel32(0, 0), (Rgba8{50, 60, 70, 255}));

  // The first four lines are checked by position; the later ones are counted, so the test does not
  // depend on how the interstitial and banner downloads interleave. Texts are compared exactly,
  // including the double space in the first one.
  const auto lines = PromotionLines();
  EXPECT_EQ(lines[0], "CrossPromotion: No file found! Loading  from server");
  EXPECT_EQ(lines[1], "CrossPromotion: Loading Data from server...");
  EXPECT_EQ(lines[2], "CrossPromotion: Data loaded in object....");
  EXPECT_EQ(lines[3], "CrossPromotion: Interstitial Data found! Loading started..");
  // On the server path the interstitial success line has no "CrossPromotion: " in front, unlike
  // the banner line and unlike the line a cached load writes.
  EXPECT_EQ(log().Count("Image 0 Loaded Successfully."), 1u);
  EXPECT_EQ(log().Count("Image 2 Loaded Successfully."), 1u);
  EXPECT_EQ(log().Count("CrossPromotion: Banner Image 1 Loaded Successfully."), 1u);
  EXPECT_EQ(log().Count("CrossPromotion: All Interstitial AD Images Loaded From Server!"), 1u);
  EXPECT_EQ(log().Count("CrossPromotion: All Banner AD Images Loaded From Server!"), 1u);
}

TEST_F(CatalogueTest, ASecondStartReadsEverythingFromTheCache) {
  ServeCatalogue(ThreeAndTwo());
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return BothReady(); }));
  // The baseline for the second start. The counter is not reset by RestartEngine, so an equal
  // total later means that nothing was requested again.
  const int requests = server().TotalHits();

  RestartEngine();
  log().Clear();
  MakeManager(CatalogueUrl());
  // Two frames are enough because the files are read from disk, with no answer to wait for.
  RunFrames(2);
  ASSERT_TRUE(BothReady());
  // Gives a stray request time to reach the server before the totals are compared.
  RunFrames(30);
  EXPECT_EQ(server().TotalHits(), requests);
  EXPECT_THAT(manager().interstitialStoreID, ElementsAre("com.example.zero", "com.example.two"));
  ASSERT_EQ(manager().interstitialSprites.size(), 2u);
  EXPECT_EQ(manager().interstitialSprites[1]->texture->Width(), 6);
  EXPECT_EQ(manager().bannerSprites.size(), 2u);
  // Off Android every skip test logs that the activity cannot be reached, then loads.
  const std::string noActivity =
      "CrossPromotion: Exception : no Android activity: the game is not running on Android , ID:";
  // The full list fixes the order of a cached start: the interstitial entries in catalogue order,
  // then the banners. The app's own entry leaves just its skip-test line, with no "Reading" line
  // after it.
  EXPECT_THAT(
      PromotionLines(),
      ElementsAre("CrossPromotion: File Found! Loading from file", noActivity + "com.example.zero",
                  "CrossPromotion: Reading Interstitial AD Image from local...",
                  "CrossPromotion: Interstitial Image 0 Loaded Successfully.", noActivity + kOwnId,
                  noActivity + "com.example.two",
                  "CrossPromotion: Reading Interstitial AD Image from local...",
                  "CrossPromotion: Interstitial Image 2 Loaded Successfully.",
                  "CrossPromotion: All Interstitial AD Images Loaded From Local!",
                  noActivity + "com.example.bannerzero",
                  "CrossPromotion: Reading banner AD Image from local...",
                  "CrossPromotion: Banner Image 0 Loaded Successfully.",
                  noActivity + "com.example.bannerone",
                  "CrossPromotion: Reading banner AD Image from local...",
                  "CrossPromotion: Banner Image 1 Loaded Successfully.",
                  "CrossPromotion: All Banner AD Images Loaded From Local!"));
}

// The cached file stores the text's length in groups of seven bits, lowest first, with the top bit
// set when another byte follows. So 127 fits in one byte, 0x7f, while 128 becomes 0x80 (low bits
// zero, more to come) and 0x01. The length starts at offset 22, and one closing byte follows the
// text.
TEST_F(CatalogueTest, TheLengthFieldGrowsAt128Bytes) {
  for (const std::size_t size : {127u, 128u}) {
    SCOPED_TRACE(size);
    std::string document = R"({"bannerGamesList":{"bannerRefreshTime":5}})";
    // Pads with spaces before the last brace, which keeps the JSON valid. The text is 43
    // characters long, so 84 spaces give 127 and 85 give 128.
    document.insert(document.size() - 1, size - document.size(), ' ');
    ASSERT_EQ(document.size(), size);
    ServeCatalogue(document);
    // Without this the second round would find the first round's file, and the wait below would
    // end at once on the old bytes.
    DeleteFile(CatalogueFile());
    MakeManager(CatalogueUrl());
    ASSERT_TRUE(RunUntil([&] { return FileExists(CatalogueFile()); }));
    const auto bytes = FileBytes(CatalogueFile());
    EXPECT_EQ(bytes, ExpectedCatalogueFile(document));
    if (size == 127) {
      EXPECT_EQ(bytes[22], 0x7f);
      EXPECT_EQ(bytes.size(), 22u + 1 + 127 + 1);
    } else {
      EXPECT_EQ(bytes[22], 0x80);
      EXPECT_EQ(bytes[23], 0x01);
      EXPECT_EQ(bytes.size(), 22u + 2 + 128 + 1);
    }
    // Ends this round's manager before the next round makes its own.
    RestartEngine();
  }
}

// The two paths differ for empty lists: after a fetch no chain runs and the ready flags stay
// false, while a cached start raises both within its first frame.
TEST_F(CatalogueTest, EmptyListsStartNoChainAfterAFetchButAreReadyAtOnceFromTheFile) {
  ServeCatalogue(CatalogueJson({}, {}));
  MakeManager(CatalogueUrl());
  // Waits for the parsed catalogue rather than BothReady(), which would not become true on this
  // path.
  ASSERT_TRUE(RunUntil([&] { return manager().crossPromotionData.has_value(); }));
  // Leaves time for a chain to start and raise a flag before the flags are checked.
  RunSeconds(2);
  EXPECT_FALSE(manager()._isCrossPromotionInterstitialReady);
  EXPECT_FALSE(manager()._isCrossPromotionBannerReady);
  EXPECT_EQ(log().Count("CrossPromotion: Interstitial Data found! Loading started.."), 0u);

  RestartEngine();
  MakeManager(CatalogueUrl());
  RunFrames(1);
  EXPECT_TRUE(BothReady());
  EXPECT_TRUE(manager().interstitialSprites.empty());
  EXPECT_TRUE(manager().bannerSprites.empty());
}

TEST_F(CatalogueTest, AMissingRefreshTimeIsTenSeconds) {
  const auto parsed = CrossPromotionManager::JsonConverter(CatalogueJson({}, {}));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->bannerGamesList.bannerRefreshTime, 10);
  // Even an empty object is a valid catalogue: the lists come out empty and the refresh time takes
  // its default.
  const auto bare = CrossPromotionManager::JsonConverter("{}");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->bannerGamesList.bannerRefreshTime, 10);
  EXPECT_TRUE(bare->interstitialGamesList.interstitialDataList.empty());
}

// A document nested far deeper than any catalogue, within the size cap: refused, no crash.
TEST_F(CatalogueTest, DeeplyNestedDocumentsAreRefused) {
  const std::size_t depth = 400000;
  // The brackets are balanced, so a missing bracket cannot be the reason for the refusal.
  const std::string deep = R"({"interstitialGamesList":{"interstitialDataList":)" +
                           std::string(depth, '[') + std::string(depth, ']') + "}}";
  EXPECT_FALSE(CrossPromotionManager::JsonConverter(deep).has_value());
  const std::string objects = std::string(depth, '{') + std::string(depth, '}');
  EXPECT_FALSE(CrossPromotionManager::JsonConverter(objects).has_value());
}

// Fetched without the key, the banner changes 0.1 s after the show and then every 10 s.
TEST_F(CatalogueTest, WithoutARefreshTimeTheBannerChangesEveryTenSeconds) {
  ServeCreative("/b0.png", 8, 2, Rgba8{1, 2, 3, 255});
  ServeCatalogue(CatalogueJson({}, {BannerEntry(0, "com.example.zero")}));
  CrossPromotionManager& m = MakeManager(CatalogueUrl());
  // Waits for the banner flag alone, since the interstitial list is empty and its flag stays false
  // after a fetch.
  ASSERT_TRUE(RunUntil([&] { return m._isCrossPromotionBannerReady; }));
  Image& banner = *m._bannerADImage.Get();
  const double shown = engine().time();
  m.ShowCrossPromotionBannerAD();
  std::vector<double> refreshes;
  // A window of 25 s takes in the changes at 0.1, 10.1 and 20.1 s and ends before the one due at
  // 30.1 s.
  while (engine().time() < shown + 25) {
    // With a single banner each change assigns the same sprite again. Clearing it before the step
    // makes a non-null sprite afterwards proof that this very step assigned it.
    banner.sprite = nullptr;
    Step();
    if (banner.sprite) refreshes.push_back(engine().time() - shown);
  }
  ASSERT_EQ(refreshes.size(), 3u);
  // A change can be seen only after a step, hence the tolerance of one sixtieth of a second. It is
  // the same for the third change as for the first, so lateness must not add up from one change to
  // the next.
  EXPECT_NEAR(refreshes[0], 0.1, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(refreshes[1], 10.1, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(refreshes[2], 20.1, 1.0 / 60 + 1e-6);
}

// Four kinds of bad input: text that is not JSON, a root that is not an object, a string where the
// refresh time belongs and a number where a store id belongs. Each gives no value and exactly one
// exception line.
TEST_F(CatalogueTest, JsonConverterLogsWhatDoesNotParse) {
  for (const char* text :
       {"not json", "[1, 2]", R"({"bannerGamesList": {"bannerRefreshTime": "x"}})",
        R"({"interstitialGamesList": {"interstitialDataList": [{"storeID": 5}]}})"}) {
    SCOPED_TRACE(text);
    // The count below is per text, so lines from the round before have to go.
    log().Clear();
    EXPECT_FALSE(CrossPromotionManager::JsonConverter(text).has_value());
    EXPECT_EQ(LinesStartingWith("CrossPromotion: Exception : "), 1u);
  }
}

// The waits between attempts run on frame time: 1 s, then doubling.
TEST_F(CatalogueTest, FailedFetchesAreRetriedWithGrowingPauses) {
  ServeCatalogue(CatalogueJson({}, {}));
  // Four failures, then the served catalogue: five requests in all, with pauses of 1, 2, 4 and 8 s
  // between them.
  server().FailNext("/catalogue.json", 4, 500);
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return FileExists(CatalogueFile()); }, 20));
  EXPECT_EQ(server().Hits("/catalogue.json"), 5);
  const auto failed =
      TimesOf("CrossPromotion: Unable to Load Cross promotion! Check your URL! (HTTP status 500)");
  const auto attempts = TimesOf("CrossPromotion: Loading Data from server...");
  ASSERT_EQ(failed.size(), 4u);
  ASSERT_EQ(attempts.size(), 5u);
  const double expected[] = {1, 2, 4, 8};
  // Pause i runs from failure i to attempt i + 1, so the time the server takes to answer is not
  // counted in it.
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(attempts[i + 1] - failed[i], expected[i], 0.05) << "pause " << i;
}

// Pause i lasts 2^i seconds up to a ceiling of 300. The ninth pause, index 8, is still 256; the
// next would be 512 and is held at 300, and so is the one after it.
TEST_F(CatalogueTest, PausesStopGrowingAtFiveMinutes) {
  ServeCatalogue(CatalogueJson({}, {}));
  server().FailNext("/catalogue.json", 11, 503);
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return FileExists(CatalogueFile()); }, 60));
  const auto failed =
      TimesOf("CrossPromotion: Unable to Load Cross promotion! Check your URL! (HTTP status 503)");
  const auto attempts = TimesOf("CrossPromotion: Loading Data from server...");
  ASSERT_EQ(failed.size(), 11u);
  ASSERT_EQ(attempts.size(), 12u);
  EXPECT_NEAR(attempts[9] - failed[8], 256, 0.05);
  EXPECT_NEAR(attempts[10] - failed[9], 300, 0.05);
  EXPECT_NEAR(attempts[11] - failed[10], 300, 0.05);
}

// Error statuses, a missing document, a body over the cap and a stalled server: retried, and
// nothing lands on disk until a good answer comes.
TEST_F(CatalogueTest, BadAnswersAreRetriedAndWriteNothing) {
  // One way for the server to fail: arrange is run once the good catalogue is in place, and reason
  // is the text expected in brackets in the failure line.
  struct Case {
    const char* name;
    std::function<void(LocalWebServer&)> arrange;
    const char* reason;
  };
  const std::string good = CatalogueJson({}, {});
  const std::vector<Case> cases = {
      {"404", [&](LocalWebServer& s) { s.FailNext("/catalogue.json", 2, 404); }, "HTTP status 404"},
      {"500", [&](LocalWebServer& s) { s.FailNext("/catalogue.json", 2, 500); }, "HTTP status 500"},
      {"stall", [&](LocalWebServer& s) { s.StallNext("/catalogue.json", 1, 600); }, "timed out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty start: with a file left from the case before, the manager would
    // load it and send no request.
    RestartEngine();
    std::filesystem::remove_all(Folder());
    log().Clear();
    // Timeouts belong to the engine, so they are set after the restart. The stall of 600 exceeds
    // the 200 given here, which is what makes that case time out.
    SetWebRequestTimeouts(engine(), 1000, 200);
    ServeCatalogue(good);
    c.arrange(server());
    MakeManager(CatalogueUrl());
    ASSERT_TRUE(RunUntil(
        [&] {
          // This check runs at each poll, so a file that appears before the expected failure has
          // been logged is caught at that moment. A look at the folder after the wait could not
          // tell the order.
          const bool failedOnce =
              log().Count(
                  std::string("CrossPromotion: Unable to Load Cross promotion! Check your URL! (") +
                  c.reason + ")") >= 1;
          EXPECT_TRUE(failedOnce || !FileExists(CatalogueFile()));
          return FileExists(CatalogueFile());
        },
        20));
    EXPECT_EQ(FileBytes(CatalogueFile()), ExpectedCatalogueFile(good));
  }
}

TEST_F(CatalogueTest, ADocumentOverTheCapIsRefusedAndNeverCached) {
  std::string huge = R"({"bannerGamesList":{"bannerRefreshTime":5}})";
  // Spaces before the last brace keep the document valid JSON, so its size is the one thing that
  // can get it refused.
  huge.insert(huge.size() - 1, 10u << 20, ' ');  // a 10 MB document
  server().Serve("/catalogue.json", huge, 200, "application/json");
  MakeManager(CatalogueUrl());
  // Waiting for a second refusal shows that the fetch is tried again after the first.
  ASSERT_TRUE(RunUntil(
      [&] {
        return log().Count(
                   "CrossPromotion: Unable to Load Cross promotion! Check your URL! (too large)") >=
               2;
      },
      20));
  EXPECT_FALSE(FileExists(CatalogueFile()));
  EXPECT_FALSE(manager().crossPromotionData.has_value());
}

// A document that is not JSON is cached as received, loads nothing, and at the next start
// the cached file fails to parse and a new fetch follows.
TEST_F(CatalogueTest, GarbageIsCachedAsReceivedAndFetchedAgainAtTheNextStart) {
  server().Serve("/catalogue.json", "<html>garbage</html>", 200, "text/html");
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return FileExists(CatalogueFile()); }));
  // The wait above ends as soon as the file exists; these frames let the parse and its log lines
  // follow.
  RunFrames(2);
  EXPECT_EQ(FileBytes(CatalogueFile()), ExpectedCatalogueFile("<html>garbage</html>"));
  EXPECT_FALSE(manager().crossPromotionData.has_value());
  EXPECT_EQ(LinesStartingWith("CrossPromotion: Exception : "), 2u);  // parse, then no catalogue

  RestartEngine();
  log().Clear();
  ServeCatalogue(CatalogueJson({}, {}));
  MakeManager(CatalogueUrl());
  // The cached text cannot be parsed, so a value here must come from the new fetch.
  ASSERT_TRUE(RunUntil([&] { return manager().crossPromotionData.has_value(); }));
  EXPECT_EQ(log().Count("CrossPromotion: <color=Red>Error while opening CommonLink.plist file "
                        "locally!</color>"),
            1u);
  // The good answer has replaced the garbage in the cache, so a later start can read it.
  EXPECT_EQ(FileBytes(CatalogueFile()), ExpectedCatalogueFile(CatalogueJson({}, {})));
}

// Bytes that are not UTF-8 cannot be kept as the catalogue's string: nothing is written and
// the next start asks the server again.
TEST_F(CatalogueTest, ABodyThatIsNotTextIsNotCached) {
  // The length is given because the third byte is zero and would otherwise end the string there.
  // The bytes 0xff and 0xfe occur nowhere in valid UTF-8.
  server().Serve("/catalogue.json", std::string("\xff\xfe\x00garbage", 10), 200,
                 "application/octet-stream");
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return LinesStartingWith("CrossPromotion: Exception : ") == 2; }));
  RunFrames(10);
  EXPECT_FALSE(FileExists(CatalogueFile()));
  // The temporary file used for atomic writes must be absent too, so no partial write is left
  // behind.
  EXPECT_FALSE(FileExists(AtomicWriteTempPath(CatalogueFile())));
  EXPECT_EQ(server().Hits("/catalogue.json"), 1);
}

TEST_F(CatalogueTest, ACatalogueFileThatIsNotASerializedStringIsFetchedAgain) {
  // No manager has run yet, so the test makes the folder itself.
  CreateFolders(Folder());
  WriteFileText(CatalogueFile(), CatalogueJson({}, {}));  // plain JSON, no stream around it
  ServeCatalogue(CatalogueJson({}, {}));
  MakeManager(CatalogueUrl());
  ASSERT_TRUE(RunUntil([&] { return server().Hits("/catalogue.json") == 1; }));
  EXPECT_EQ(log().Count("CrossPromotion: <color=Red>Error while opening CommonLink.plist file "
                        "locally!</color>"),
            1u);
}

TEST_F(CatalogueTest, ACatalogueFileThatCannotBeOpenedIsNotFetchedAgain) {
  CreateFolders(Folder());
  // The content is a proper serialized catalogue, so the missing permission alone keeps it from
  // being loaded.
  WriteFileBytes(CatalogueFile(), NrbfWriteString(CatalogueJson({}, {})));
  std::filesystem::permissions(CatalogueFile(), std::filesystem::perms::none);
  // A process with root rights reads the file despite its permissions, and then the condition
  // under test cannot be set up.
  if (ReadFileBytes(CatalogueFile())) GTEST_SKIP() << "running with rights that read anything";
  ServeCatalogue(CatalogueJson({}, {}));
  MakeManager(CatalogueUrl());
  RunFrames(30);
  // A file that cannot be opened is treated unlike one that cannot be parsed: it ends in one
  // exception line and no request.
  EXPECT_EQ(server().TotalHits(), 0);
  EXPECT_EQ(LinesStartingWith("CrossPromotion: Exception : "), 1u);
}

// With an empty address the manager neither sends a request nor writes a log line, although the
// server has a catalogue ready.
TEST_F(CatalogueTest, NoCatalogueAddressStartsNothing) {
  ServeCatalogue(CatalogueJson({}, {}));
  MakeManager("");
  RunFrames(30);
  EXPECT_EQ(server().TotalHits(), 0);
  EXPECT_TRUE(PromotionLines().empty());
}

// Each new manager takes over Instance, so code that goes through it reaches the newest one.
TEST_F(CatalogueTest, TheLastManagerCreatedIsTheInstance) {
  CrossPromotionManager& first = MakeManager("");
  EXPECT_EQ(CrossPromotionManager::Instance.Get(), &first);
  CrossPromotionManager& second = MakeManager("");
  EXPECT_EQ(CrossPromotionManager::Instance.Get(), &second);
}

TEST_F(CatalogueTest, InitializeReportsOnceACatalogueIsKnown) {
  ServeCatalogue(CatalogueJson({}, {}));
  CrossPromotionManager& manager = MakeManager(CatalogueUrl());
  int calls = 0;
  // No catalogue is known yet, so the callback is kept and runs when one arrives.
  manager.Initialize([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
  // Now the catalogue is known and the callback runs inside the call itself, with no frame in
  // between.
  manager.Initialize([&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace gp::testing
