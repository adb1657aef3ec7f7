/*
 * Tests the board tool on two levels. BoardToolTest calls the command functions directly with
 * string streams for output and a temporary content folder, and reads the resulting files back as
 * JSON; BoardToolProcessTest runs the built program through a shell and checks its exit codes and
 * messages. Most board tests begin with PreparedBoard, which turns a row of colours into a board
 * with one cube per colour. The out and err streams are shared by all calls within a test and keep
 * growing, so they have to be emptied before the output of the next command is read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "painting/board_fixture.h"
#include "painting/board_tool/board_commands.h"
#include "painting/board_tool/stick_content.h"
#include "painting/tool_runner.h"
#include "platform/render.h"

namespace gp::testing {
namespace {

using board::ToolSettings;

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller reads it.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void WritePicture(const std::filesystem::path& path, const PixelRows& rows) {
  WriteBytes(path, EncodePng(*PictureOf(rows)));
}

// Every test gets a content folder of its own with the templates written by the tool.
class BoardToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.contentDir = dir.path() / "content";
    // These local streams hide the members of the same name, so messages from writing the
    // templates do not end up in the text the tests examine.
    std::ostringstream out, err;
    ASSERT_EQ(board::MakeTemplates(settings, out, err), 0) << err.str();
  }

  int Prepare(const std::filesystem::path& picture, const std::filesystem::path& output,
              bool phoneCase = false) {
    board::PrepareRequest request;
    request.picture = picture;
    request.output = output;
    request.phoneCase = phoneCase;
    // The request carries no name. For row.png and row.json the board is then called "row", as the
    // info test expects.
    return board::Prepare(request, settings, out, err);
  }

  // A prepared board whose groups are the given colours, one cube each, left to right.
  std::filesystem::path PreparedBoard(const std::vector<Rgba8>& colours) {
    const auto picture = dir.path() / "row.png";
    WritePicture(picture, {colours});
    const auto path = dir.path() / "row.json";
    EXPECT_EQ(Prepare(picture, path), 0) << err.str();
    // Empties what Prepare printed, so a following Info call leaves nothing but its JSON object in
    // the stream.
    out.str("");
    return path;
  }

  // Exit code 1, exactly one line on stderr, nothing on stdout.
  void ExpectBadInput(int code) {
    // Only err is emptied afterwards, ready for the next refusal. Callers that had a successful
    // command before must clear out themselves, or the check for an empty stdout fails.
    EXPECT_EQ(code, 1);
    const std::string text = err.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.rfind("gempaint-board: ", 0), 0u) << text;
    EXPECT_TRUE(out.str().empty()) << out.str();
    err.str("");
  }

  TempDir dir;
  ToolSettings settings;
  std::ostringstream out, err;
};

TEST_F(BoardToolTest, BadPicturesAreRefusedAndLeaveTheOutputUntouched) {
  const auto output = dir.path() / "board.json";
  { std::ofstream(output) << "keep"; }
  const auto good = EncodePng(*PictureOf({{kRed, kBlue}, {kBlue, kRed}}));
  // Half of a valid PNG: the file still starts like a picture, but its data breaks off.
  const auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2);
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  // One pixel wider than the limit, with a height of 1 to keep the file small. The same picture at
  // exactly the limit is accepted below.
  const auto huge = EncodePng(Texture(board::kMaxPictureSide + 1, 1, Rgba8{1, 2, 3, 255}));
  struct Case {
    const char* name;
    const std::vector<std::uint8_t>* bytes;  // nullptr: the file does not exist
  };
  // An existing file of zero bytes, which is a different case from the null pointer of a missing
  // file.
  const std::vector<std::uint8_t> empty;
  const Case cases[] = {{"missing.png", nullptr},
                        {"truncated.png", &truncated},
                        {"text.png", &text},
                        {"empty.png", &empty},
                        {"huge.png", &huge}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto picture = dir.path() / c.name;
    if (c.bytes) WriteBytes(picture, *c.bytes);
    ExpectBadInput(Prepare(picture, output));
    // A refused picture must not truncate or replace a board that is already stored under the
    // output name.
    EXPECT_EQ(ReadAll(output), "keep");
  }
  // A picture at the limit is fine.
  const auto wide = dir.path() / "wide.png";
  WriteBytes(wide, EncodePng(Texture(board::kMaxPictureSide, 1, Rgba8{1, 2, 3, 255})));
  EXPECT_EQ(Prepare(wide, output), 0) << err.str();
  EXPECT_NE(ReadAll(output), "keep");
}

TEST_F(BoardToolTest, PrepareNeedsTheTemplatesAndAPositiveCubeSize) {
  const auto picture = dir.path() / "p.png";
  WritePicture(picture, {{kRed}});
  const auto output = dir.path() / "out" / "board.json";
  board::PrepareRequest request;
  request.picture = picture;
  request.output = output;
  request.cubeSize = 0;
  ExpectBadInput(board::Prepare(request, settings, out, err));
  ToolSettings bare;
  bare.contentDir = dir.path() / "nowhere";
  // Back to a valid size, so the missing templates are the only reason left for the second
  // refusal.
  request.cubeSize = 1;
  ExpectBadInput(board::Prepare(request, bare, out, err));
  // The output's folder did not exist before, and a refused request must not create it either.
  EXPECT_FALSE(std::filesystem::exists(output.parent_path()));
}

// The stick templates name the stick models: writing the templates into a folder that
// lacks them brings them along, and a folder that cannot get them is refused whole.
TEST_F(BoardToolTest, TheStickModelsComeAlongIntoAContentFolderThatLacksThem) {
  // Looked up before GEMPAINT_CONTENT is changed below, so it names the folder the models were
  // copied from in SetUp.
  const auto source = TemplateLibrary::DefaultContentDir();
  for (std::string_view model : board::kStickModels) {
    SCOPED_TRACE(model);
    const std::string copied = ReadAll(settings.contentDir / model);
    EXPECT_GT(copied.size(), 1000u);
    // Compared inside EXPECT_TRUE, so a difference does not print two whole binary models.
    EXPECT_TRUE(copied == ReadAll(source / model));
  }
  out.str("");
  const char* before = std::getenv("GEMPAINT_CONTENT");
  // A copy, because the pointer from getenv may no longer be valid once setenv has run.
  const std::string kept = before ? before : "";
  ::setenv("GEMPAINT_CONTENT", (dir.path() / "no-content").c_str(), 1);
  ToolSettings elsewhere;
  elsewhere.contentDir = dir.path() / "elsewhere";
  // The result is kept and checked only after the variable is restored, since the environment
  // belongs to the whole process and other tests read it too.
  const int code = board::MakeTemplates(elsewhere, out, err);
  if (before) {
    ::setenv("GEMPAINT_CONTENT", kept.c_str(), 1);
  } else {
    ::unsetenv("GEMPAINT_CONTENT");
  }
  // Has to come before ExpectBadInput, which empties err.
  EXPECT_NE(err.str().find("stick model models/stick_single.glb"), std::string::npos) << err.str();
  ExpectBadInput(code);
  // The models are missing, so no stick template may be written that would refer to them.
  EXPECT_FALSE(std::filesystem::exists(elsewhere.contentDir / "templates" / "sticks"));
}

TEST_F(BoardToolTest, InfoDescribesTheBoardAsOneJsonObject) {
  const Rgba8 translucent{10, 20, 30, 128};
  // Groups are numbered by first appearance: red 0 with three cubes, the translucent colour 1,
  // blue 2. Five cubes give an ad interval of 5 x 0.3 = 1.5, rounded to the even 2.
  const auto path = PreparedBoard({kRed, kRed, translucent, kBlue, kRed});
  ASSERT_EQ(board::Info(path, settings, out, err), 0) << err.str();
  const auto info = nlohmann::json::parse(out.str());
  EXPECT_EQ(info["name"], "row");
  EXPECT_EQ(info["cubes"], 5);
  EXPECT_EQ(info["adInterval"], 2);
  ASSERT_EQ(info["groups"].size(), 3u);
  const auto& second = info["groups"][1];
  EXPECT_EQ(second["index"], 1);
  // The four channels as two hex digits each: 10 is 0A, 20 is 14, 30 is 1E and the alpha 128 is
  // 80.
  EXPECT_EQ(second["hex"], "#0A141E80");
  EXPECT_EQ(second["blocks"], 1);
  // Compared for exact equality as floats, so the colour must come through the JSON text without
  // losing a bit.
  EXPECT_EQ(second["rgba"][3].get<float>(), 128 / 255.0f);
  EXPECT_EQ(second["rgba"][0].get<float>(), 10 / 255.0f);
  EXPECT_EQ(info["groups"][0]["blocks"], 3);
  for (const auto& group : info["groups"]) {
    EXPECT_GE(group["gem"].get<int>(), 0);
    EXPECT_LT(group["gem"].get<int>(), 3);
  }
}

TEST_F(BoardToolTest, SuggestMergesListsCloseShadesNearestFirst) {
  const Rgba8 red2{250, 2, 0, 255}, red3{240, 10, 5, 255}, clearRed{255, 0, 0, 200};
  // The group indexes follow the row: red 0, blue 1, red2 2, red3 3, clearRed 4. The expected
  // pairs below use these numbers.
  const auto path = PreparedBoard({kRed, kBlue, red2, red3, clearRed});
  ASSERT_EQ(board::SuggestMerges(path, 10, settings, out, err), 0) << err.str();
  std::istringstream lines(out.str());
  std::vector<std::pair<int, int>> pairs;
  std::vector<double> distances;
  int a, b;
  double d;
  std::string hexA, hexB;
  // A line is two group indexes, their distance and two more words. Reading stops at the first
  // line that does not fit, which would leave pairs missing from the comparison.
  while (lines >> a >> b >> d >> hexA >> hexB) {
    pairs.emplace_back(a, b);
    distances.push_back(d);
  }
  // Red, blue, two near reds; the translucent red differs in alpha and is left out.
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 2}, {2, 3}, {0, 3}}));
  EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
  out.str("");
  // A limit below the smallest distance is no error: the command succeeds and prints nothing.
  ASSERT_EQ(board::SuggestMerges(path, 0.5, settings, out, err), 0);
  EXPECT_TRUE(out.str().empty());
}

TEST_F(BoardToolTest, MergeFoldsGroupsAndKeepsTheLabelsTrue) {
  std::vector<Rgba8> colours;
  for (int g = 0; g < 9; ++g)
    colours.push_back(Rgba8{static_cast<std::uint8_t>(25 * g), 40, 90, 255});
  const auto path = PreparedBoard(colours);
  const auto merged = dir.path() / "merged.json";
  // Groups 4 and 7 go into group 2, so nine groups become seven and group 2 has 1 + 2 = 3 blocks.
  // The groups behind a removed one move up, so old group 5 becomes 4; its red value is 25 x 5 =
  // 125, or 7D.
  board::MergeRequest request{path, merged, 2, {4, 7}};
  ASSERT_EQ(board::Merge(request, settings, out, err), 0) << err.str();
  out.str("");
  ASSERT_EQ(board::Info(merged, settings, out, err), 0);
  const auto info = nlohmann::json::parse(out.str());
  ASSERT_EQ(info["groups"].size(), 7u);
  EXPECT_EQ(info["groups"][2]["blocks"], 3);
  EXPECT_EQ(info["groups"][4]["hex"], "#7D285AFF");  // the old group 5
  // Merging the stored board again works on the renumbered groups.
  request = {merged, merged, 0, {6}};
  // Seven groups are left, so 6 is the highest valid index. Input and output are the same file
  // here, so the board must be read completely before it is written.
  out.str("");
  EXPECT_EQ(board::Merge(request, settings, out, err), 0) << err.str();
}

TEST_F(BoardToolTest, MergeRefusesIndexesThatDoNotFit) {
  std::vector<Rgba8> colours;
  for (int g = 0; g < 9; ++g)
    colours.push_back(Rgba8{static_cast<std::uint8_t>(25 * g), 40, 90, 255});
  const auto path = PreparedBoard(colours);
  const auto output = dir.path() / "merged.json";
  struct Case {
    int parent;
    std::vector<int> groups;
  };
  // With nine groups the valid indexes are 0 to 8. The rows cover a parent too high or negative, a
  // group too high, a repeated group, a list that is not ascending, the parent in its own list,
  // and an empty list. The order matters: {4, 7} is accepted in the test above, {7, 4} is not.
  const Case cases[] = {{9, {1}},    {-1, {1}},   {2, {9}}, {2, {4, 4}},
                        {2, {7, 4}}, {2, {2, 4}}, {2, {}}};
  for (const Case& c : cases) {
    board::MergeRequest request{path, output, c.parent, c.groups};
    ExpectBadInput(board::Merge(request, settings, out, err));
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST_F(BoardToolTest, FilesThatAreNotBoardsAreRefused) {
  const auto output = dir.path() / "out.json";
  const auto garbage = dir.path() / "garbage.json";
  {
    std::ofstream(garbage) << "{\"format\": \"gempaint-objects\", \"version\": 1, \"objects\": [{";
  }
  const auto plain = dir.path() / "plain.json";
  { std::ofstream(plain) << "[1, 2, 3]"; }
  // Four ways not to be a board: no file, JSON that breaks off after a proper header, valid JSON
  // of another shape, and a proper object file that holds a gem.
  const std::filesystem::path files[] = {dir.path() / "missing.json", garbage, plain,
                                         settings.contentDir / "templates" / "gems" / "round.json"};
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    // Each command that reads a board must refuse the file by itself, with its own single line of
    // error.
    ExpectBadInput(board::Info(file, settings, out, err));
    ExpectBadInput(board::SuggestMerges(file, 10, settings, out, err));
    ExpectBadInput(board::Reveal(file, output, settings, out, err));
    board::MergeRequest request{file, output, 0, {1}};
    ExpectBadInput(board::Merge(request, settings, out, err));
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST_F(BoardToolTest, ABoardWithPositionsBeyondFloatRangeIsRefused) {
  const auto path = PreparedBoard({kRed, kBlue});
  // The value 1e308 still fits a double, so the file is valid JSON and parses; the position only
  // fails to fit when it becomes a float.
  auto board = nlohmann::json::parse(ReadAll(path));
  // The first cube of the board, wherever it sits, goes 1e308 away.
  std::function<bool(nlohmann::json&)> moveOne = [&](nlohmann::json& object) {
    if (object.contains("position")) {
      object["position"] = nlohmann::json::array({1e308, 0.0, 0.0});
      return true;
    }
    // On an object without children, [] adds a null entry, and looping over null does nothing, so
    // a leaf simply returns false.
    for (auto& child : object["children"])
      if (moveOne(child)) return true;
    return false;
  };
  ASSERT_TRUE(moveOne(board["objects"][0]));
  const auto far = dir.path() / "far.json";
  { std::ofstream(far) << board.dump(); }
  const auto output = dir.path() / "far-preview.json";
  ExpectBadInput(board::Reveal(far, output, settings, out, err));
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(BoardToolTest, RevealStoresAPreviewWithEveryGemShown) {
  const auto path = PreparedBoard({kRed, kBlue});
  const auto preview = dir.path() / "preview.json";
  ASSERT_EQ(board::Reveal(path, preview, settings, out, err), 0) << err.str();
  out.str("");
  const auto stored = nlohmann::json::parse(ReadAll(preview));
  int hiddenGems = 0;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
    // Counts gem copies stored as inactive. An object with no "active" entry is taken as active,
    // so only an explicit false counts as hidden.
    if (object["name"].get<std::string>().find("(Clone)") != std::string::npos &&
        object["name"].get<std::string>().rfind("Gem", 0) == 0 &&
        object.value("active", true) == false)
      ++hiddenGems;
    for (const auto& child : object.value("children", nlohmann::json::array()))
      walk(child);
  };
  walk(stored["objects"][0]);
  EXPECT_EQ(hiddenGems, 0);
  // The preview is no longer a board to prepare further.
  board::MergeRequest request{preview, dir.path() / "m.json", 0, {1}};
  // The file is a valid object file, but Merge must refuse it like any file that is not a board.
  ExpectBadInput(board::Merge(request, settings, out, err));
}

TEST(OptionValuesTest, ParsesListsVectorsAndNumbers) {
  std::vector<int> list;
  std::string why;
  EXPECT_TRUE(board::ParseIndexList("4,7", list, &why));
  EXPECT_EQ(list, (std::vector<int>{4, 7}));
  // An index list takes digits and single commas only: no empty entries, no signs, and no number
  // too large for an int.
  for (const char* bad : {"", "4,", ",4", "-1", "+2", "a", "4;7", "99999999999"})
    EXPECT_FALSE(board::ParseIndexList(bad, list, &why)) << bad;
  Vec3 v;
  EXPECT_TRUE(board::ParseVec3("1,-2.5,3e1", v, &why));
  EXPECT_EQ(v, Vec3(1, -2.5f, 30));
  // Exactly three finite numbers are needed. 1e99 would fit a double but not the float components
  // of a Vec3, so it is refused too.
  for (const char* bad : {"1,2", "1,2,3,4", "1,,3", "1,2,nan", "1,2,1e99", "x,y,z"})
    EXPECT_FALSE(board::ParseVec3(bad, v, &why)) << bad;
  double number = 0;
  EXPECT_FALSE(board::ParseNumber("inf", number, &why));
  EXPECT_FALSE(board::ParseNumber("2x", number, &why));
  std::int64_t whole = 0;
  EXPECT_TRUE(board::ParseWhole("-3", whole, &why));
  EXPECT_EQ(whole, -3);
  // ParseWhole does take a minus sign, unlike an index list, but it must use up the whole text, so
  // ".5" after the 3 is an error.
  EXPECT_FALSE(board::ParseWhole("3.5", whole, &why));
}

class BoardToolProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool = BuiltBoardTool();
    // Skipping in SetUp also keeps the test body from running, so Run is not reached with an empty
    // tool path.
    if (tool.empty()) GTEST_SKIP() << "gempaint-board is not built";
  }
  ToolRun Run(const std::string& arguments) {
    // Only the tool's path is quoted here. The arguments go to the shell as they are, so callers
    // have to quote any path they put into them.
    return RunShell("'" + tool.string() + "' " + arguments, dir.path());
  }
  std::filesystem::path tool;
  TempDir dir;
};

TEST_F(BoardToolProcessTest, HelpIsThereForTheToolAndEachCommand) {
  ToolRun run = Run("--help");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* command :
       {"prepare", "merge", "suggest-merges", "info", "reveal", "make-templates"}) {
    EXPECT_NE(run.out.find(command), std::string::npos) << command;
    ToolRun help = Run(std::string(command) + " --help");
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_NE(help.out.find("usage: gempaint-board " + std::string(command)), std::string::npos);
  }
}

TEST_F(BoardToolProcessTest, CommandLineMistakesExitWithTwo) {
  // Neither pic.png nor b.json exists in the fresh folder. Exit code 2 rather than 1 therefore
  // also shows that the command line is judged before a file is opened.
  const std::string cases[] = {"",
                               "paint",
                               "prepare pic.png -o out.json --bogus",
                               "prepare pic.png",
                               "prepare -o out.json",
                               "prepare pic.png -o out.json --cube-size big",
                               "merge b.json --parent 1 --groups 2,x -o out.json",
                               "merge b.json --groups 2 -o out.json",
                               "info"};
  for (const std::string& arguments : cases) {
    ToolRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_NE(run.err.find("gempaint-board"), std::string::npos) << arguments;
  }
  ToolRun unknown = Run("prepare pic.png -o out.json --bogus");
  EXPECT_NE(unknown.err.find("unknown option --bogus"), std::string::npos) << unknown.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.json"));
}

TEST_F(BoardToolProcessTest, BadInputExitsWithOneAndOneLine) {
  // The command line itself is correct and only the picture is missing, so this is bad input with
  // code 1, not a usage mistake with code 2.
  ToolRun run = Run("prepare '" + (dir.path() / "missing.png").string() + "' -o '" +
                    (dir.path() / "out.json").string() + "'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.json"));
}

}  // namespace
}  // namespace gp::testing
