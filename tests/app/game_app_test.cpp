/*
 * Checks the game's command line and a short headless run without starting a second process. The
 * command-line cases pass arguments to RunInProcess and read the exit code together with the
 * captured stderr or stdout, while one case calls the option parser directly. A capture has to be
 * started before the run whose text is wanted, and fetching it also ends it. The last case skips
 * the command line and fills in GameOptions itself.
 */
#include <gtest/gtest.h>

#include "app/common/cli.h"
#include "app/common/game_app.h"
#include "app/game_main.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

TEST(GameCommandLineTest, BadOptionsExitWithTwo) {
  ::testing::internal::CaptureStderr();
  // One capture spans all the runs of this test, so the message checks at the end search their
  // combined output. Which run failed is told by the exit code checks.
  EXPECT_EQ(RunInProcess({"gempaint", "--nope"}), 2);
  // The option stands last, so there is no argument left to be its value.
  EXPECT_EQ(RunInProcess({"gempaint", "--frames"}), 2);
  EXPECT_EQ(RunInProcess({"gempaint", "--frames", "-3"}), 2);
  EXPECT_EQ(RunInProcess({"gempaint", "--seed", "x"}), 2);
  EXPECT_EQ(RunInProcess({"gempaint", "stray"}), 2);
  // A board that is not there: no such board of the content, or no such file.
  EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--board", "nosuch"}), 2);
  // The two forms take different paths, as their messages show: a bare word is looked up among the
  // content's boards, while this one is treated as a file.
  EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--board", "/nonexistent/x.board"}), 2);
  EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--board="}), 2);
  // A data folder that cannot be used is a command-line error, not a run that saves nothing.
  EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--frames", "1", "--data-dir", "/dev/null"}),
            2);
  // /dev/null is a device and not a folder, so nothing can be created beneath it either.
  EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--frames", "1", "--data-dir", "/dev/null/x"}),
            2);
  EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--frames", "1", "--data-dir="}), 2);
  // So is a screenshot folder that cannot be made or written.
  for (const char* folder : {"/dev/null/x", "/sys", "/dev/null"}) {
    // The three folders fail in different ways: one cannot be created, /sys exists but takes no
    // new file, and /dev/null is no folder. --autoplay has to be there, since --screenshot-dir is
    // refused without it.
    EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--autoplay", "--levels", "1",
                            "--screenshot-dir", folder}),
              2)
        << folder;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The probe file in the message shows that the folder is tested by really writing to it, not
  // just by looking whether it exists.
  EXPECT_NE(err.find("gempaint: --screenshot-dir needs a folder it can use: '/sys' cannot be "
                     "written: cannot write file '/sys/.gempaint-write-probe'"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("gempaint: unknown option --nope"), std::string::npos);
  EXPECT_NE(err.find("gempaint: --data-dir needs a folder it can use: '/dev/null' is not a folder"),
            std::string::npos);
  EXPECT_NE(err.find("--frames needs a value (N)"), std::string::npos);
  EXPECT_NE(err.find("gempaint: --board needs a board of "), std::string::npos) << err;
  // Only the start of the list is compared, so boards listed after badge64 can be added without
  // touching this test.
  EXPECT_NE(err.find("there is no board named \"nosuch\"; the boards are: apple badge badge64"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("'/nonexistent/x.board' is not a board file that is there"), std::string::npos)
      << err;
}

TEST(GameCommandLineTest, TheInputIsTouchOrMouseAndGoesWithAutoplay) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--autoplay", "--input", "pen"}), 2);
  // The value is a good one here; the run is refused because --autoplay is missing.
  EXPECT_EQ(RunInProcess({"gempaint", "--headless", "--input", "mouse"}), 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("gempaint: --input needs touch or mouse, not 'pen'"), std::string::npos);
  EXPECT_NE(err.find("--levels, --screenshot-dir and --input go with --autoplay"),
            std::string::npos);
}

TEST(GameCommandLineTest, HelpListsEveryOption) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunInProcess({"gempaint", "--help"}), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The names come from the same table the parser is given below, so an option added there is
  // checked without a change here.
  for (const auto& option : app::GameOptionSpecs()) {
    EXPECT_NE(out.find(option.name), std::string::npos) << option.name;
  }
}

TEST(GameCommandLineTest, VersionPrintsTheNameAndVersionFirst) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunInProcess({"gempaint", "--version"}), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Compares the first line only; further lines may follow it. Were there no line break, find
  // would give npos and substr the whole text.
  EXPECT_EQ(out.substr(0, out.find('\n')), "gempaint " + app::Version());
  EXPECT_TRUE(out.starts_with("gempaint 0."));
  ::testing::internal::CaptureStdout();
  RunInProcess({"gempaint", "--help"});
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("--version"), std::string::npos);
}

TEST(GameCommandLineTest, OptionValuesInBothForms) {
  // Covers the value joined with '=' and the value as the next argument. "9" is used up by --seed,
  // so it must not turn up among the positionals, and neither must "x", which stands in the
  // program's place.
  std::vector<std::string> args = {"x", "--frames=5", "--seed", "9", "file"};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not grow or go away before the parse
  // is done.
  for (auto& a : args)
    argv.push_back(a.data());
  auto parsed = app::ParseOptions(5, argv.data(), 1, app::GameOptionSpecs());
  EXPECT_TRUE(parsed.error.empty());
  EXPECT_EQ(parsed.Get("--frames"), "5");
  EXPECT_EQ(parsed.Get("--seed"), "9");
  EXPECT_EQ(parsed.positional, std::vector<std::string>{"file"});
}

TEST(GameHeadlessTest, LoadsEveryContentSceneAndRunsFrames) {
  TempDir data;
  Log::SetEcho(false);
  app::GameOptions options;
  options.frames = 400;  // the splash scene moves on after 6 s
  options.dataDir = data.path().string();
  std::string out;
  EXPECT_EQ(app::RunHeadless(options, out), 0);
  Log::SetEcho(true);
  // Both scenes must show up in the report, each with its index and name, which needs the run to
  // load the content and not just count frames.
  EXPECT_NE(out.find("scene 0 \"Splash\""), std::string::npos) << out;
  EXPECT_NE(out.find("scene 1 \"Main\""), std::string::npos) << out;
  EXPECT_NE(out.find("ran 400 frames"), std::string::npos) << out;
}

}  // namespace
}  // namespace gp::testing
