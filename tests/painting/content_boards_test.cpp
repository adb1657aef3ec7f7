/*
 * Checks the committed content itself, not the code that makes it. The fixture tests load board
 * files into the engine, read the ImageManager on the root and look at its cubes, sticks and
 * colour groups, or take the gem templates from the library. The last test runs the generating
 * script into a temporary folder and compares what it writes with the committed files. The loops
 * find their files by listing folders, so new content is covered without a change here, and
 * minimum counts keep an empty folder from passing.
 */
#include <gtest/gtest.h>

#include <set>

#include "painting/board_tool/board_builder.h"
#include "painting/per_block_data.h"
#include "painting/stick_dimonds.h"
#include "painting/tool_runner.h"
#include "platform/engine.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// The build passes in the source folder, so the tests read the committed files themselves.
// kContent is built from this path and has to stay below it, since globals in one file are
// initialised in order.
const std::filesystem::path kSource = GEMPAINT_SOURCE_DIR;
const std::filesystem::path kContent = kSource / "content";

// Paths are returned relative to the folder so that one entry can be looked up under two roots, as
// the script test does. They are sorted because directory iteration has no fixed order.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), dir));
  }
  std::sort(files.begin(), files.end());
  return files;
}

class ContentBoardsTest : public EngineTest {};

TEST_F(ContentBoardsTest, EveryPictureHasASoundPreparedBoard) {
  std::size_t pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "pictures")) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    // Picture and board are paired by file name: pictures/x.png needs boards/x.board, and a
    // picture without its board fails at the load below.
    const auto file = kContent / "boards" / (entry.path().stem().string() + ".board");
    SCOPED_TRACE(file.string());
    ObjectFileResult loaded = LoadObjectFile(engine(), file, true);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    auto* board = loaded.root()->GetComponent<ImageManager>();
    ASSERT_NE(board, nullptr);
    // CheckPreparedBoard returns a list of messages. Comparing it with an empty list, and not just
    // testing its size, makes a failure print them.
    EXPECT_EQ(board::CheckPreparedBoard(*board), std::vector<std::string>{});
    EXPECT_GE(board->blockData.size(), 2u);
    EXPECT_EQ(board->Sticks.size(), 2u);
    engine().ReleaseTemplate(*loaded.root());
  }
  EXPECT_GE(pictures, 8u);
}

TEST_F(ContentBoardsTest, PhoneCaseBoardsAreSoundAndMarkedAsPhoneCases) {
  std::size_t boards = 0;
  // Only this folder is listed, without subfolders, and each entry in it has to load as a board.
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "boards" / "phone")) {
    ++boards;
    SCOPED_TRACE(entry.path().string());
    ObjectFileResult loaded = LoadObjectFile(engine(), entry.path(), true);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    auto* board = loaded.root()->GetComponent<ImageManager>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board::CheckPreparedBoard(*board), std::vector<std::string>{});
    for (const auto& cube : board->AllCubes) {
      auto* record = cube->GetComponent<PerBlockData>();
      EXPECT_TRUE(record->MobileImage);
      // The comparison is exact, so the scale must come back from the file as the very same float
      // on all three axes.
      EXPECT_EQ(record->Dimond->transform().localScale(), Vec3(0.02578493f));
    }
  }
  EXPECT_GE(boards, 3u);
}

// Whatever colour a player picks on any content board, the stick in the hand can show it.
TEST_F(ContentBoardsTest, EveryStickOfEveryBoardHasADrawnPenAndAGemForEveryColour) {
  std::size_t boards = 0;
  // This listing is recursive, so the phone boards are included along with the picture boards.
  for (const auto& file : FilesUnder(kContent / "boards")) {
    ++boards;
    SCOPED_TRACE(file.string());
    ObjectFileResult loaded = LoadObjectFile(engine(), kContent / "boards" / file, true);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    auto* board = loaded.root()->GetComponent<ImageManager>();
    ASSERT_NE(board, nullptr);
    for (const Ref<GameObject>& stick : board->Sticks) {
      ASSERT_TRUE(stick);
      const auto* visuals = stick->GetComponent<StickDimonds>();
      ASSERT_NE(visuals, nullptr);
      // A stick needs at least one gem per colour group: a board with 6 colours needs 6 or more
      // entries in Dimonds on each of its sticks.
      EXPECT_GE(visuals->Dimonds.size(), board->blockData.size()) << stick->name;
      Transform* pen = stick->transform().Find("Pen");
      ASSERT_NE(pen, nullptr) << stick->name;
      std::vector<MeshRenderer*> parts;
      pen->gameObject().GetComponentsInChildren(parts, true);
      // There must be more renderers under the pen than the stick has gems, so gems with one
      // renderer each cannot account for all of them.
      EXPECT_GT(parts.size(), visuals->Dimonds.size()) << stick->name;
    }
    engine().ReleaseTemplate(*loaded.root());
  }
  EXPECT_GE(boards, 15u);
}

TEST_F(ContentBoardsTest, TheGemTemplatesHaveThreeDifferentCuts) {
  auto& library = engine().Service<TemplateLibrary>();
  std::set<std::string> cuts;
  for (std::string_view name : board::kGemTemplates) {
    GameObject* gem = library.Get(name);
    ASSERT_NE(gem, nullptr) << name;
    // The cast gives null for any other kind of renderer, so a gem drawn in a different way fails
    // here and not at the mesh access.
    auto* renderer = dynamic_cast<MeshRenderer*>(GemRenderer(*gem));
    ASSERT_NE(renderer, nullptr) << name;
    ASSERT_TRUE(renderer->mesh);
    cuts.insert(renderer->mesh->builtin());
  }
  // The set drops repeats: templates may share a cut, but each of these three must occur and no
  // other may.
  EXPECT_EQ(cuts, (std::set<std::string>{"GemRound", "GemSquare", "GemHeart"}));
}

// The committed content is exactly what tools/make_boards.sh writes with this build.
TEST(ContentScriptTest, TheScriptRegeneratesTheCommittedFiles) {
  const auto tool = BuiltBoardTool();
  if (tool.empty()) GTEST_SKIP() << "gempaint-board is not built";
  TempDir out;
  // The script takes the board tool and the output folder as arguments. The single quotes keep
  // paths with spaces in one piece.
  const ToolRun run = RunShell("bash '" + (kSource / "tools" / "make_boards.sh").string() + "' '" +
                                   tool.string() + "' '" + (out.path() / "content").string() + "'",
                               out.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto written = FilesUnder(out.path() / "content");
  EXPECT_GE(written.size(), 12u + 3u + 7u);
  for (const auto& file : written) {
    SCOPED_TRACE(file.string());
    ASSERT_TRUE(std::filesystem::exists(kContent / file)) << "not committed";
    // Comparing inside EXPECT_TRUE keeps the contents of two whole files out of the failure
    // message.
    EXPECT_TRUE(ReadAll(kContent / file) == ReadAll(out.path() / "content" / file))
        << "differs from the committed file; run tools/make_boards.sh";
  }
}

}  // namespace
}  // namespace gp::testing
