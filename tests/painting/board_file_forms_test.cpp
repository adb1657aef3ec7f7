// Prepared boards in their two forms: the compact form that content/boards/ ships and the
// JSON text load into the same objects, fields and values, and the tool writes and turns
// one into the other.
#include <gtest/gtest.h>

#include <sstream>

#include "painting/board_tool/board_commands.h"
#include "painting/image_manager.h"
#include "painting/per_block_data.h"
#include "painting/tool_runner.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/render/simple_animation.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

const std::filesystem::path kBoards =
    std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content" / "boards";

class BoardFileFormsTest : public EngineTest {};

// Counts the objects and components of a tree.
std::size_t CountParts(GameObject& object) {
  std::size_t count = 1 + object.Components().size();
  for (int i = 0; i < object.transform().childCount(); ++i)
    count += CountParts(object.transform().GetChild(i).gameObject());
  return count;
}

// A committed board (compact) and its JSON text, each loaded: both store the same JSON
// text again, object for object and field for field, and the hidden markers keep their
// animation.
TEST_F(BoardFileFormsTest, CommittedBoardsLoadIntoTheSameObjectsAsTheirJsonText) {
  for (const char* name : {"heart", "phone/star", "landscape", "rainbow"}) {
    SCOPED_TRACE(name);
    const auto file = kBoards / (std::string(name) + ".board");
    const auto bytes = ReadFileText(file);
    ASSERT_TRUE(bytes);
    ObjectFileResult compact = LoadObjectFile(engine(), file, true);
    ASSERT_TRUE(compact.Ok()) << compact.error;
    const std::string json = SaveObjectTrees(engine(), compact.roots);
    ASSERT_EQ(json.rfind(R"({"format":"gempaint-objects")", 0), 0u);
    ObjectFileResult text = LoadObjectTrees(engine(), json, true);
    ASSERT_TRUE(text.Ok()) << text.error;

    EXPECT_TRUE(SaveObjectTrees(engine(), text.roots) == json);
    EXPECT_TRUE(SaveCompactObjectTrees(engine(), text.roots) == *bytes);
    EXPECT_EQ(CountParts(*compact.root()), CountParts(*text.root()));

    auto* fromCompact = compact.root()->GetComponent<ImageManager>();
    auto* fromText = text.root()->GetComponent<ImageManager>();
    ASSERT_TRUE(fromCompact && fromText);
    ASSERT_EQ(fromCompact->AllCubes.size(), fromText->AllCubes.size());
    ASSERT_EQ(fromCompact->blockData.size(), fromText->blockData.size());
    for (std::size_t g = 0; g < fromCompact->blockData.size(); ++g) {
      EXPECT_TRUE(fromCompact->blockData[g].OriginolColor == fromText->blockData[g].OriginolColor);
      EXPECT_EQ(fromCompact->blockData[g].Block.size(), fromText->blockData[g].Block.size());
    }
    for (std::size_t i = 0; i < fromCompact->AllCubes.size(); ++i) {
      GameObject& cube = *fromCompact->AllCubes[i];
      auto* record = cube.GetComponent<PerBlockData>();
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->Value, static_cast<std::int32_t>(i));
      ASSERT_TRUE(record->Image && record->Dimond && record->Imagetext);
      // The marker is hidden until its colour is chosen, and pulses when shown.
      EXPECT_FALSE(record->Image->activeSelf());
      EXPECT_FALSE(record->Dimond->activeSelf());
      auto* pulse = record->Image->GetComponent<SimpleAnimation>();
      ASSERT_NE(pulse, nullptr);
      ASSERT_EQ(pulse->scaleKeys.size(), 3u);
      EXPECT_FLOAT_EQ(pulse->scaleKeys[1].time, 0.6f);
      EXPECT_EQ(pulse->scaleKeys[1].value, Vec3(1.12f));
      EXPECT_TRUE(pulse->loop);
      auto* other = fromText->AllCubes[i]->GetComponent<PerBlockData>();
      EXPECT_EQ(record->Imagetext->text, other->Imagetext->text);
      EXPECT_EQ(cube.transform().localPosition(),
                fromText->AllCubes[i]->transform().localPosition());
      EXPECT_EQ(record->MobileImage, other->MobileImage);
    }
    engine().ReleaseTemplate(*compact.root());
    engine().ReleaseTemplate(*text.root());
  }
}

// prepare writes the form its output's name asks for; convert turns either into the other
// with nothing lost: JSON -> compact -> JSON gives the JSON text back byte for byte.
TEST(BoardToolFormsTest, PrepareWritesEitherFormAndConvertTurnsOneIntoTheOther) {
  TempDir dir;
  board::ToolSettings settings;
  settings.contentDir = dir.path() / "content";
  std::ostringstream out, err;
  ASSERT_EQ(board::MakeTemplates(settings, out, err), 0) << err.str();
  const auto picture =
      std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content" / "pictures" / "heart.png";
  board::PrepareRequest request;
  request.picture = picture;
  request.output = dir.path() / "heart.board";
  ASSERT_EQ(board::Prepare(request, settings, out, err), 0) << err.str();
  request.output = dir.path() / "heart.json";
  ASSERT_EQ(board::Prepare(request, settings, out, err), 0) << err.str();
  const std::string compact = ReadAll(dir.path() / "heart.board");
  const std::string json = ReadAll(dir.path() / "heart.json");
  ASSERT_GT(compact.size(), 8u);
  EXPECT_EQ(compact.substr(0, 8), std::string("\x89GPBOARD", 8));
  EXPECT_EQ(json.rfind(R"({"format":"gempaint-objects")", 0), 0u);
  EXPECT_LT(compact.size() * 10, json.size());

  ASSERT_EQ(
      board::Convert(dir.path() / "heart.board", dir.path() / "back.json", settings, out, err), 0)
      << err.str();
  EXPECT_TRUE(ReadAll(dir.path() / "back.json") == json);
  ASSERT_EQ(
      board::Convert(dir.path() / "heart.json", dir.path() / "again.board", settings, out, err), 0)
      << err.str();
  EXPECT_TRUE(ReadAll(dir.path() / "again.board") == compact);
  EXPECT_NE(out.str().find("-> " + (dir.path() / "again.board").string() + " (compact)"),
            std::string::npos);

  // A file that is not a board is refused with one line, and nothing is written.
  std::ostringstream quiet, refusal;
  WriteFileAtomic(dir.path() / "bad.board", std::string("\x89GPBOARD", 8));
  EXPECT_EQ(
      board::Convert(dir.path() / "bad.board", dir.path() / "bad.json", settings, quiet, refusal),
      1);
  EXPECT_NE(refusal.str().find("compact file: the header is cut short"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bad.json"));
}

}  // namespace
}  // namespace gp::testing
