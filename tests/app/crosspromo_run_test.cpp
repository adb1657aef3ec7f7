/*
 * Runs the game with a cross-promotion catalogue and checks what it reports and stores. Bad option
 * values go through the whole main function, which must return 2. The other cases call RunHeadless
 * directly, two of them with a LocalWebServer in the test serving the catalogue JSON and the
 * pictures it points to. Each of these runs gets its own TempDir as data folder, so files found
 * there afterwards come from that run alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/common/game_app.h"
#include "app/game_main.h"
#include "platform/render.h"
#include "support/engine_fixture.h"
#include "support/local_web_server.h"

namespace gp::testing {
namespace {

TEST(CrossPromotionRunTest, BadValuesExitWithTwo) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(
      RunInProcess({"gempaint", "--headless", "--crosspromo-catalogue", "file:///etc/passwd"}), 2);
  // The catalogue address is well formed here, so the refusal comes from the unknown value
  // 'popup'.
  EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--crosspromo-catalogue", "http://127.0.0.1/c",
                          "--crosspromo-show", "popup"}),
            2);
  // A valid creative kind is still refused when no catalogue goes with it.
  EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--crosspromo-show", "banner"}), 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("--crosspromo-catalogue needs an http or https address"), std::string::npos)
      << err;
  EXPECT_NE(err.find("--crosspromo-show needs 'interstitial' or 'banner'"), std::string::npos);
  EXPECT_NE(err.find("--crosspromo-show needs --crosspromo-catalogue"), std::string::npos);
}

std::string Png(Rgba8 fill) {
  // The encoded bytes are copied by range, not as a C string, because a PNG holds zero bytes that
  // would cut the text short.
  const auto bytes = EncodePng(Texture(64, 32, fill));
  return std::string(bytes.begin(), bytes.end());
}

// The headless game loads the catalogue and creatives while it runs, and shows one.
TEST(CrossPromotionRunTest, TheHeadlessGameLoadsACatalogueAndShowsTheInterstitial) {
  LocalWebServer server;
  server.Serve("/i.png", Png(Rgba8{250, 10, 10, 255}), 200, "image/png");
  server.Serve("/b.png", Png(Rgba8{10, 10, 250, 255}), 200, "image/png");
  // The server has to exist before the catalogue text is built, since the picture addresses inside
  // it come from server.Url. Both orientations point to the same picture, so the case does not
  // depend on which one the game picks.
  const std::string entry = R"({"storeID":"com.example.other","portraitImagePath":")" +
                            server.Url("/i.png") + R"(","landscapeImagePath":")" +
                            server.Url("/i.png") + R"("})";
  const std::string banner = R"({"storeID":"com.example.other","portraitImagePath":")" +
                             server.Url("/b.png") + R"(","landscapeImagePath":")" +
                             server.Url("/b.png") + R"("})";
  server.Serve("/c.json",
               R"({"interstitialGamesList":{"interstitialDataList":[)" + entry +
                   R"(]},"bannerGamesList":{"bannerDataList":[)" + banner + "]}}",
               200, "application/json");
  TempDir data;
  // Echo is a static setting that outlasts the run, so it is switched on again below. The checks
  // in between are EXPECT and not ASSERT, so a failed one still reaches that line.
  Log::SetEcho(false);
  app::GameOptions options;
  // The last test gets past the splash with 400 frames, so 800 leave at least 400 for the main
  // scene to fetch the catalogue and its pictures and show one.
  options.frames = 800;  // 6 s of splash scene first
  options.dataDir = data.path().string();
  options.crossPromotion.catalogue = server.Url("/c.json");
  options.crossPromotion.show = "interstitial";
  std::string out;
  EXPECT_EQ(app::RunHeadless(options, out), 0);
  Log::SetEcho(true);
  EXPECT_NE(out.find("cross-promotion: catalogue loaded, 1 interstitial and 1 banner creatives, "
                     "showing the interstitial"),
            std::string::npos)
      << out;
  const auto folder = data.path() / "CrossPromotionData" / "BrightPebble";
  // The catalogue data and one picture of each kind must have been written to disk, not just held
  // in memory.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "CommonLink.save"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Interstitial0.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Banner0.png"));
}

// A catalogue whose banner refresh time is 0: the banner shows at the default pace and the
// run ends normally.
TEST(CrossPromotionRunTest, AZeroRefreshTimeShowsTheBannerAndTheRunGoesOn) {
  LocalWebServer server;
  server.Serve("/b.png", Png(Rgba8{10, 10, 250, 255}), 200, "image/png");
  // There is no interstitialGamesList at all here, which the report must count as 0 interstitials
  // rather than fail on.
  server.Serve("/c.json",
               R"({"bannerGamesList":{"bannerRefreshTime":0,"bannerDataList":[{"storeID":)"
               R"("com.example.other","portraitImagePath":")" +
                   server.Url("/b.png") + R"(","landscapeImagePath":""}]}})",
               200, "application/json");
  TempDir data;
  Log::SetEcho(false);
  app::GameOptions options;
  options.frames = 800;
  options.dataDir = data.path().string();
  options.crossPromotion.catalogue = server.Url("/c.json");
  options.crossPromotion.show = "banner";
  std::string out;
  EXPECT_EQ(app::RunHeadless(options, out), 0);
  Log::SetEcho(true);
  EXPECT_NE(out.find("0 interstitial and 1 banner creatives, showing the banner"),
            std::string::npos)
      << out;
}

TEST(CrossPromotionRunTest, WithoutACatalogueNothingIsFetched) {
  TempDir data;
  Log::SetEcho(false);
  app::GameOptions options;
  options.frames = 400;  // past the 6 s splash scene
  options.dataDir = data.path().string();
  std::string out;
  EXPECT_EQ(app::RunHeadless(options, out), 0);
  Log::SetEcho(true);
  // The search is case-sensitive: it looks for the lower-case, hyphenated report line and so does
  // not hit the CrossPromotionManager entry expected next.
  EXPECT_EQ(out.find("cross-promotion"), std::string::npos) << out;
  // The main scene carries the manager all the same.
  EXPECT_NE(out.find("CrossPromotionManager [CrossPromotionManager]"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(data.path() / "CrossPromotionData"));
}

}  // namespace
}  // namespace gp::testing
