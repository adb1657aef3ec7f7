#include <gtest/gtest.h>

#include "painting/tool_runner.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

TEST(BoardToolVersion, VersionPrintsTheNameAndVersionAndHelpListsIt) {
  const auto tool = BuiltBoardTool();
  if (tool.empty()) GTEST_SKIP() << "gempaint-board is not built";
  TempDir scratch;
  const ToolRun version = RunShell("'" + tool.string() + "' --version", scratch.path());
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.out.starts_with("gempaint-board 0.")) << version.out;
  EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;
  const ToolRun help = RunShell("'" + tool.string() + "' --help", scratch.path());
  EXPECT_NE(help.out.find("--version"), std::string::npos);
}

}  // namespace
}  // namespace gp::testing
