/*
 * Asks the built tool for its version and its help text, and skips when the tool has not been
 * built.
 */
#include <gtest/gtest.h>

#include "painting/tool_runner.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

TEST(BoardToolVersion, VersionPrintsTheNameAndVersionAndHelpListsIt) {
  const auto tool = BuiltBoardTool();
  if (tool.empty()) GTEST_SKIP() << "gempaint-board is not built";
  TempDir scratch;
  const std::string quoted = std::string("'").append(tool.string()).append("'");
  const ToolRun version = RunShell(quoted + " --version", scratch.path());
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.out.starts_with("gempaint-board 0.")) << version.out;
  // The first newline must also be the last character, which makes the output exactly one finished
  // line.
  EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;
  const ToolRun help = RunShell(quoted + " --help", scratch.path());
  EXPECT_NE(help.out.find("--version"), std::string::npos);
}

}  // namespace
}  // namespace gp::testing
