/*
 * Runs the game's headless entry points inside the test process. One test compares the printed
 * scene report after two lengths of run, on either side of the change from the splash to the main
 * scene; the other passes bad ad options on the command line and expects exit code 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/game_app.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Each call is a complete run from frame 0 with an empty data folder of its own, so nothing saved
// by one run reaches the next.
std::string RunFrames(int frames) {
  TempDir data;
  Log::SetEcho(false);
  app::GameOptions options;
  options.frames = frames;
  options.dataDir = data.path().string();
  std::string out;
  EXPECT_EQ(app::RunHeadless(options, out), 0);
  // The echo setting is shared by the whole process, so it is turned back on for the tests that
  // follow.
  Log::SetEcho(true);
  return out;
}

TEST(AdsRunTest, TheHeadlessGameStartsInTheSplashAndReachesTheMainSceneAfterSixSeconds) {
  const std::string early = RunFrames(355);  // 5.9 s
  EXPECT_NE(early.find("scene 0 \"Splash\""), std::string::npos) << early;
  EXPECT_EQ(early.find("scene 1 \"Main\""), std::string::npos) << early;
  // The frame counts are at 60 frames a second: 355 / 60 is about 5.9 s and 380 / 60 about 6.3 s,
  // either side of the six-second change. The splash must still be listed after it, beside the
  // main scene.
  const std::string later = RunFrames(380);  // 6.3 s
  EXPECT_NE(later.find("scene 0 \"Splash\""), std::string::npos) << later;
  EXPECT_NE(later.find("scene 1 \"Main\""), std::string::npos) << later;
  EXPECT_NE(later.find("AdsManager [AdsManager, AdMobAdsProvider]"), std::string::npos) << later;
  EXPECT_NE(later.find("1 banners shown"), std::string::npos) << later;
}

int RunMain(std::vector<const char*> args) {
  Log::SetEcho(false);
  const int code = app::RunGameMain(static_cast<int>(args.size()), const_cast<char**>(args.data()));
  Log::SetEcho(true);
  return code;
}

TEST(AdsRunTest, BadAdNetworkOptionsAreRefused) {
  // Covers a fill rate above its range, text that is no number, a negative time, values that parse
  // but are not finite, and a word the option does not take. The message below reads entries 2 and
  // 3, so a new case needs four.
  for (const auto& bad :
       std::vector<std::vector<const char*>>{{"gempaint", "--headless", "--ad-fill", "1.5"},
                                             {"gempaint", "--headless", "--ad-fill", "x"},
                                             {"gempaint", "--headless", "--ad-latency", "-1"},
                                             {"gempaint", "--headless", "--ad-latency", "nan"},
                                             {"gempaint", "--headless", "--ad-close", "inf"},
                                             {"gempaint", "--headless", "--ad-show", "banner"}})
    EXPECT_EQ(RunMain(bad), 2) << bad[2] << " " << bad[3];
}

}  // namespace
}  // namespace gp::testing
