/*
 * Checks which folder is chosen for content when several sources could name one. Small folder
 * trees, with and without a build list, stand in for installations, and a table gives each mix of
 * sources and the folder expected. A second test asks the real system for the running executable's
 * folder.
 */
#include "platform/core/content_location.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// An installed tree: <prefix>/bin beside <prefix>/share/gempaint with its build list, or
// without one (a share/gempaint that is not content).
struct Prefix {
  // Must stay the first member: the two paths below are built from it.
  TempDir root;
  std::filesystem::path bin = root.path() / "bin";
  std::filesystem::path content = root.path() / "share" / "gempaint";

  explicit Prefix(bool withBuildList) {
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(content / "scenes");
    // The one difference between the two kinds of tree, so the build list alone decides whether
    // the folder counts as content.
    if (withBuildList) std::ofstream(content / "scenes" / "build.json") << "[]";
  }
};

TEST(ContentLocationTest, TheEnvironmentThenTheInstalledTreeThenTheBuildsFolder) {
  const Prefix installed(true);
  const Prefix notContent(false);
  const std::filesystem::path build = "/src/gempaint/content";
  struct Case {
    const char* what;
    const char* environment;
    std::optional<std::filesystem::path> executableDir;
    std::filesystem::path buildDir;
    std::filesystem::path expected;
  };
  // In order of precedence, each source dropping out in turn, down to the relative "content" when
  // none is left.
  const Case cases[] = {
      {"the variable wins", "/elsewhere", installed.bin, build, "/elsewhere"},
      {"an empty variable is no variable", "", installed.bin, build, installed.content},
      {"installed beside the executable", nullptr, installed.bin, build, installed.content},
      {"share/gempaint without a build list", nullptr, notContent.bin, build, build},
      {"an executable the system cannot name", nullptr, std::nullopt, build, build},
      {"a build that names no folder", nullptr, std::nullopt, "", "content"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindContentDir(c.environment, c.executableDir, c.buildDir), c.expected);
  }
}

TEST(ContentLocationTest, TheRunningExecutableIsFound) {
  const auto dir = ExecutableDir();
  ASSERT_TRUE(dir.has_value());
  // The place differs by machine, so only its being a folder is checked.
  EXPECT_TRUE(std::filesystem::is_directory(*dir));
}

}  // namespace
}  // namespace gp::testing
