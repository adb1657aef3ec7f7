/*
 * Runs the board tool in a shell and checks what --quiet silences. The runs share one scratch
 * folder and depend on their order: the quiet prepare writes quiet.json, which both info runs then
 * read.
 */
#include <gtest/gtest.h>

#include "painting/tool_runner.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// --quiet drops the confirmation of a command that writes a file and keeps a query's answer;
// it does not go with --verbose.
TEST(BoardToolQuiet, QuietKeepsAnswersAndDropsConfirmations) {
  const auto tool = BuiltBoardTool();
  if (tool.empty()) GTEST_SKIP() << "gempaint-board is not built";
  TempDir scratch;
  // Single quotes keep a path with spaces as one shell word, so the path itself must contain no
  // single quote.
  const std::string quoted = std::string("'").append(tool.string()).append("'");
  const auto at = [&](const char* name) {
    return std::string("'").append((scratch.path() / name).string()).append("'");
  };
  const std::string picture =
      std::string("'").append(GEMPAINT_SOURCE_DIR).append("/content/pictures/heart.png'");
  const ToolRun loud =
      RunShell(quoted + " prepare " + picture + " -o " + at("loud.json"), scratch.path());
  ASSERT_EQ(loud.exitCode, 0) << loud.err;
  EXPECT_NE(loud.out.find("prepared"), std::string::npos) << loud.out;
  // Overwrites the capture files of the loud run, whose text is already copied into its own
  // strings.
  const ToolRun quiet = RunShell(
      quoted + " prepare " + picture + " -o " + at("quiet.json") + " --quiet", scratch.path());
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  EXPECT_TRUE(std::filesystem::is_regular_file(scratch.path() / "quiet.json"));
  const ToolRun info = RunShell(quoted + " info " + at("quiet.json") + " --quiet", scratch.path());
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("\"cubes\""), std::string::npos) << info.out;
  // The run before has just read this file successfully, so the failure comes from the pair of
  // flags.
  const ToolRun both =
      RunShell(quoted + " info " + at("quiet.json") + " --quiet --verbose", scratch.path());
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.err.find("choose one of --verbose and --quiet"), std::string::npos) << both.err;
}

}  // namespace
}  // namespace gp::testing
