/*
 * Checks the feature's authored content: the committed template and sample must match what their
 * Python scripts produce, the demo server must serve a catalogue that JsonConverter accepts, and
 * the template's objects must lead taps to the manager's handlers. The first three tests start
 * python3 through a shell and find the tools under the source folder, so both must be present
 * where the tests run. The template test needs no server: it fills the manager's lists by hand and
 * taps through a scripted pointer.
 */
#include <gmock/gmock.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "crosspromo_fixture.h"
#include "support/pointer_script.h"

namespace gp::testing {
namespace {

// Fixed when the tests are compiled, so the tools are found whatever the working directory is.
const std::filesystem::path kSource = GEMPAINT_SOURCE_DIR;

TEST(CrossPromoContentScriptTest, TheScriptMakesTheCommittedTemplate) {
  // The single quotes keep a source path with spaces together as one argument.
  const std::string command =
      "python3 '" + (kSource / "tools" / "make_crosspromo_template.py").string() + "' --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/make_crosspromo_template.py";
}

// The demo server's sample catalogue and creatives are what the sample script draws.
TEST(CrossPromoContentScriptTest, TheSampleScriptMakesTheCommittedSample) {
  // The script draws into a temporary folder, so the committed files stay untouched and can be
  // compared.
  TempDir out;
  const std::string command = "python3 '" +
                              (kSource / "tools" / "make_crosspromo_sample.py").string() +
                              "' --root '" + out.path().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto made = out.path() / "tools" / "crosspromo_sample";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(made)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // Maps a drawn file to its committed twin by keeping its path below the sample folder and
    // changing the root.
    const auto committed =
        kSource / "tools" / "crosspromo_sample" / std::filesystem::relative(entry.path(), made);
    SCOPED_TRACE(committed.string());
    ASSERT_TRUE(std::filesystem::exists(committed)) << "not committed";
    EXPECT_EQ(ReadFileBytes(committed), ReadFileBytes(entry.path()))
        << "differs; run tools/make_crosspromo_sample.py";
  }
  // The loop would pass without comparing anything if the script drew no files, so the number is
  // checked too.
  EXPECT_EQ(files, 13);
}

// The demo catalogue server answers with its own address in the catalogue.
TEST_F(CrossPromoTest, TheDemoServerServesTheSampleCatalogue) {
  // Port 0 lets the system pick a free port, so the address has to be read from the server's
  // output. The -u option stops Python from holding that line back in its buffer, and echo $!
  // gives the process id needed to stop the server later.
  const std::string command = "python3 -u '" +
                              (kSource / "tools" / "crosspromo_server.py").string() +
                              "' --port 0 & echo $!";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char pidLine[64] = {}, servingLine[512] = {};
  ASSERT_NE(std::fgets(pidLine, sizeof pidLine, pipe), nullptr);
  const int pid = std::atoi(pidLine);
  ASSERT_GT(pid, 0);
  // From here until the server is stopped there is no ASSERT: it would return at once and leave
  // the process running. Results go into local variables and are judged after the kill.
  const bool served = std::fgets(servingLine, sizeof servingLine, pipe) != nullptr;
  std::string line = servingLine;
  const auto start = line.find("http://");
  const auto end = line.find("/catalogue.json");
  std::string base, catalogue;
  int creativeWidth = 0;
  if (served && start != std::string::npos && end != std::string::npos) {
    base = line.substr(start, end - start);
    auto request = WebRequest::Get(base + "/catalogue.json");
    RunUntil([&] { return request->IsDone(); });
    catalogue = request->text();
    auto creative = WebRequest::GetTexture(base + "/creatives/banner_0_portrait.png");
    RunUntil([&] { return creative->IsDone(); });
    if (creative->texture()) creativeWidth = creative->texture()->Width();
  }
  ::kill(pid, SIGTERM);
  ::pclose(pipe);
  ASSERT_FALSE(base.empty()) << line;
  // The sample holds a {base} placeholder, which the server must replace with its own address
  // before answering.
  EXPECT_EQ(catalogue.find("{base}"), std::string::npos);
  EXPECT_NE(catalogue.find(base + "/creatives/interstitial_0_portrait.png"), std::string::npos)
      << catalogue;
  const auto parsed = CrossPromotionManager::JsonConverter(catalogue);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->interstitialGamesList.interstitialDataList.size(), 4u);
  EXPECT_EQ(parsed->bannerGamesList.bannerDataList.size(), 3u);
  EXPECT_EQ(creativeWidth, 640);
}

// The authored template: the panel's picture, its close control and the banner reach the
// manager's handlers when tapped.
class CrossPromoContentTest : public CrossPromoTest {
 protected:
  // Works on an instantiated copy, so the library's template stays as loaded. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  CrossPromotionManager& FromTemplate() {
    GameObject* source = engine().Service<TemplateLibrary>().Get("crosspromo/cross_promotion");
    EXPECT_NE(source, nullptr);
    GameObject& copy = Instantiate(*source);
    auto* m = copy.GetComponent<CrossPromotionManager>();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  static Vec2 CentreOf(GameObject& object) {
    return object.GetComponent<RectTransform>()->screenRect().center();
  }
};

TEST_F(CrossPromoContentTest, TheTemplateIsWiredToTheHandlers) {
  CrossPromotionManager& m = FromTemplate();
  EXPECT_EQ(CrossPromotionManager::Instance.Get(), &m);
  // With an empty link the manager starts no fetch, which leaves its lists free to be filled by
  // hand below.
  EXPECT_EQ(m._plistLink, "");
  EXPECT_EQ(m._accountName, "BrightPebble");
  ASSERT_NE(m.interstitialADPanel.Get(), nullptr);
  ASSERT_NE(m.interstitialADImage.Get(), nullptr);
  ASSERT_NE(m._bannerADImage.Get(), nullptr);
  EXPECT_FALSE(m.interstitialADPanel.Get()->activeSelf());
  EXPECT_FALSE(m._bannerADImage.Get()->gameObject().activeSelf());

  // Both lists share one sprite but have different store ids, so the opened address tells which
  // handler a tap reached.
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(720, 1280, Rgba8{200, 100, 50, 255});
  m.crossPromotionData = CrossPromotionData{};
  m.interstitialStoreID = {"com.example.one"};
  m.interstitialSprites = {sprite};
  m.bannerStoreID = {"com.example.two"};
  m.bannerSprites = {sprite};
  // No loading chain runs here to raise these flags.
  m._isCrossPromotionInterstitialReady = m._isCrossPromotionBannerReady = true;
  RunFrames(1);
  PointerScript pointer(engine());

  std::vector<std::string> complete;
  m.ShowCrossPromotionInterstitialAD([&](const std::string& t) { complete.push_back(t); }, {}, {});
  GameObject& close = *engine().Find("CrossPromotionClose");
  pointer.Click(CentreOf(close));
  EXPECT_THAT(complete, ::testing::ElementsAre("Cross-promotion Interstitial"));
  EXPECT_FALSE(m.interstitialADPanel.Get()->activeSelf());
  // Closing the panel reports completion but must not open the store.
  EXPECT_TRUE(engine().openedAddresses().empty());

  m.ShowCrossPromotionInterstitialAD({}, {}, {});
  pointer.Click(CentreOf(m.interstitialADImage.Get()->gameObject()));
  EXPECT_THAT(engine().openedAddresses(),
              ::testing::ElementsAre("market://details?id=com.example.one"));

  m.ShowCrossPromotionBannerAD();
  // The banner gets its first picture 0.1 s after the show, so 0.2 s is enough.
  RunSeconds(0.2);
  GameObject& banner = m._bannerADImage.Get()->gameObject();
  ASSERT_TRUE(banner.activeSelf());
  pointer.Click(CentreOf(banner));
  // The address opened by the interstitial tap is still in the list, so the banner's is the last
  // one.
  EXPECT_EQ(engine().openedAddresses().back(), "market://details?id=com.example.two");
}

}  // namespace
}  // namespace gp::testing
