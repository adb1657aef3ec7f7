// gempaint-board prepare with downscaling and colour reduction, and quantise: the tool
// as a content author uses it on pictures that are not pixel art.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "painting/board_tool/board_commands.h"
#include "painting/colour_difference.h"
#include "painting/reduction_pictures.h"
#include "painting/tool_runner.h"
#include "platform/render.h"
#include "support/texture_jpeg.h"

namespace gp::testing {
namespace {

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read at once. Binary mode keeps the bytes from being translated as text.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Expects a hash sign followed by two hex digits each for red, green, blue and alpha. Position 0
// is skipped, so "#BCBCBCFF" is read at 1, 3, 5 and 7 as 188, 188, 188, 255.
Color ColourOfHex(const std::string& hex) {
  const auto byte = [&](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16));
  };
  return ToColor(Rgba8{byte(1), byte(3), byte(5), byte(7)});
}

// Calls the tool's commands in-process, with every file in a temporary directory. The streams out
// and err collect text across calls within one test, so checks on their content depend on what ran
// before.
class PictureReductionToolTest : public ::testing::Test {
 protected:
  // The board commands need the templates in the content directory first. Their output goes to a
  // separate stream, since the tests expect out to hold nothing but the commands under test.
  void SetUp() override {
    settings.contentDir = dir.path() / "content";
    std::ostringstream ignored;
    ASSERT_EQ(board::MakeTemplates(settings, ignored, err), 0) << err.str();
  }

  std::filesystem::path Picture(const std::string& name, const Texture& picture) {
    const auto path = dir.path() / name;
    WriteBytes(path, EncodePng(picture));
    return path;
  }

  // Returns the command's exit code, 0 for success. The board name is fixed, so two boards made
  // from differently named pictures can still be compared byte for byte.
  int Prepare(const std::filesystem::path& picture, const std::filesystem::path& output,
              board::PictureReduction reduction, std::uint32_t seed = 1) {
    board::PrepareRequest request;
    request.picture = picture;
    request.output = output;
    request.name = "Reduced";
    request.reduction = reduction;
    request.seed = seed;
    return board::Prepare(request, settings, out, err);
  }

  int Quantise(const std::filesystem::path& picture, const std::filesystem::path& output,
               board::PictureReduction reduction, std::uint32_t seed = 1) {
    board::QuantiseRequest request;
    request.picture = picture;
    request.output = output;
    request.reduction = reduction;
    request.seed = seed;
    return board::Quantise(request, settings, out, err);
  }

  // Writes to its own stream so that reading a board back adds nothing to out. A failed command is
  // recorded but does not stop the function, and parsing its empty text then throws.
  nlohmann::json Info(const std::filesystem::path& board) {
    std::ostringstream text;
    EXPECT_EQ(board::Info(board, settings, text, err), 0) << err.str();
    return nlohmann::json::parse(text.str());
  }

  // Exit code 1, exactly one line on stderr, nothing on stdout.
  void ExpectBadInput(int code) {
    EXPECT_EQ(code, 1);
    const std::string text = err.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("gempaint-board: ", 0), 0u) << text;
    EXPECT_TRUE(out.str().empty()) << out.str();
    err.str("");
  }

  TempDir dir;
  board::ToolSettings settings;
  std::ostringstream out, err;
};

TEST_F(PictureReductionToolTest, SoftEdgedRegionsGiveOneGroupPerRegionInTheirColours) {
  const std::vector<Rgba8> originals(kRegionColours.begin(), kRegionColours.begin() + 5);
  const Texture picture = FlatRegionsPicture(originals, 20);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    double tolerance;  // CIEDE2000
  };
  // JPEG is lossy and shifts the colours a little, so its tolerance is wider than the one for PNG.
  const Case cases[] = {{"regions.png", EncodePng(picture), 1.0},
                        {"regions.jpg", EncodeJpeg(picture, {95, false, false}), 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.path() / c.name;
    WriteBytes(path, c.bytes);
    const auto board = dir.path() / "regions.json";
    ASSERT_EQ(Prepare(path, board, {.colours = 5}), 0) << err.str();
    const auto info = Info(board);
    // No size was asked for, so there is one cube for each pixel of the picture.
    EXPECT_EQ(info["cubes"], picture.Width() * picture.Height());
    ASSERT_EQ(info["groups"].size(), 5u);
    // Distances are kept in both directions. Checking only that each group is close to some
    // original would also pass if two groups shared one region's colour and another region was
    // lost.
    std::vector<double> nearest(originals.size(), 1e9);
    for (const auto& group : info["groups"]) {
      const Color colour = ColourOfHex(group["hex"]);
      double best = 1e9;
      for (std::size_t k = 0; k < originals.size(); ++k) {
        const double d = Ciede2000(colour, ToColor(originals[k]));
        best = std::min(best, d);
        nearest[k] = std::min(nearest[k], d);
      }
      EXPECT_LT(best, c.tolerance) << group["hex"];
    }
    for (double d : nearest)
      EXPECT_LT(d, c.tolerance);
  }
}

TEST_F(PictureReductionToolTest, DownscalingACheckerboardByTwoGivesMidGreyInLinearLight) {
  const Rgba8 black{0, 0, 0, 255};
  // Any aligned 2 x 2 block holds two black and two white pixels, so all four pixels of the
  // reduced picture average to the same colour and form one group.
  const auto picture = Picture("checks.png", *PictureOf({{black, kWhite, black, kWhite},
                                                         {kWhite, black, kWhite, black},
                                                         {black, kWhite, black, kWhite},
                                                         {kWhite, black, kWhite, black}}));
  const auto board = dir.path() / "checks.json";
  ASSERT_EQ(Prepare(picture, board, {.width = 2, .height = 2}), 0) << err.str();
  const auto info = Info(board);
  EXPECT_EQ(info["cubes"], 4);
  ASSERT_EQ(info["groups"].size(), 1u);
  // The linear mean of 0 and 1 is 0.5, which sRGB encodes as about 0.7354; times 255 that is
  // 187.5, rounded to 188 or hex BC. Averaging the stored bytes directly would give 127.5.
  EXPECT_EQ(info["groups"][0]["hex"], "#BCBCBCFF");  // 188, not 127 or 128
  EXPECT_EQ(info["groups"][0]["blocks"], 4);
}

TEST_F(PictureReductionToolTest, WidthKeepsTheAspectRatio) {
  const auto picture = Picture("wide.png", SmoothPicture(64, 30));
  const auto board = dir.path() / "wide.json";
  ASSERT_EQ(Prepare(picture, board, {.width = 16}), 0) << err.str();
  EXPECT_EQ(Info(board)["cubes"], 16 * 8);  // 30 * 16 / 64 = 7.5, rounded to 8
}

TEST_F(PictureReductionToolTest, TheSameSeedGivesTheSameBoardByteForByte) {
  const auto picture = Picture("smooth.png", SmoothPicture(80, 60));
  const board::PictureReduction reduction{.width = 20, .height = 15, .colours = 6};
  const auto first = dir.path() / "first.json";
  const auto second = dir.path() / "second.json";
  ASSERT_EQ(Prepare(picture, first, reduction, 7), 0) << err.str();
  ASSERT_EQ(Prepare(picture, second, reduction, 7), 0) << err.str();
  // Compared inside EXPECT_TRUE so that a failure does not print both boards in full.
  EXPECT_TRUE(ReadAll(first) == ReadAll(second));
  // Guards against the files being equal merely because the reduction did nothing.
  EXPECT_EQ(Info(first)["groups"].size(), 6u);
}

TEST_F(PictureReductionToolTest, FullyTransparentPixelsFormOneGroupBesideTheColours) {
  Texture picture = SmoothPicture(20, 20);
  int clear = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Keeps a disc of radius 8 around the picture's centre at 9.5, 9.5. The corner pixel 0, 0 is
      // about 13.4 away and so becomes transparent.
      if (std::hypot(x - 9.5, y - 9.5) < 8) continue;
      // The hidden colour changes from row to row, from 0 up to 19 * 12 = 228 in red. Grouping by
      // all four channels would split the transparent pixels into many groups.
      picture.SetPixel32(x, y, Rgba8{static_cast<std::uint8_t>(y * 12), 90, 255, 0});
      ++clear;
    }
  }
  const auto board = dir.path() / "round.json";
  ASSERT_EQ(Prepare(Picture("round.png", picture), board, {.colours = 3}), 0) << err.str();
  const auto info = Info(board);
  // The limit of three applies to the visible colours, and the transparent group comes on top of
  // it.
  ASSERT_EQ(info["groups"].size(), 4u);
  int transparent = 0;
  for (const auto& group : info["groups"]) {
    // The hidden colour is gone from the board: transparent pixels are listed with all channels
    // zero.
    if (group["hex"] != "#00000000") continue;
    ++transparent;
    EXPECT_EQ(group["blocks"], clear);
  }
  EXPECT_EQ(transparent, 1);
}

TEST_F(PictureReductionToolTest, QuantiseWritesExactlyThePictureThatPrepareBuildsFrom) {
  const auto picture = Picture("smooth.png", SmoothPicture(90, 45));
  const board::PictureReduction reduction{.width = 30, .colours = 5};
  const auto reduced = dir.path() / "reduced.png";
  ASSERT_EQ(Quantise(picture, reduced, reduction, 3), 0) << err.str();
  // Out must still be empty before the command, so this comes ahead of anything else that prints.
  // The height follows from the width: 45 * 30 / 90 = 15.
  EXPECT_EQ(out.str(),
            "quantised smooth.png: 30 x 15 pixels, 5 colours -> " + reduced.string() + "\n");
  const PngDecodeResult written = LoadPngFile(reduced);
  ASSERT_TRUE(written.Ok()) << written.error;
  EXPECT_EQ(written.texture->Width(), 30);

  const auto direct = dir.path() / "direct.json";
  const auto viaFile = dir.path() / "via_file.json";
  ASSERT_EQ(Prepare(picture, direct, reduction, 3), 0) << err.str();
  // The reduced file goes through with no further reduction. An equal board shows that the PNG
  // kept each pixel and that the order of the groups does not depend on which way was taken.
  ASSERT_EQ(Prepare(reduced, viaFile, {}, 3), 0) << err.str();
  EXPECT_TRUE(ReadAll(direct) == ReadAll(viaFile));
}

TEST_F(PictureReductionToolTest, BadPicturesAreRefusedAndNothingIsWritten) {
  const auto board = dir.path() / "board.json";
  // Left absent on purpose, while the board file already exists with known text. Together they
  // show that a refusal neither creates a file nor overwrites one.
  const auto reduced = dir.path() / "reduced.png";
  { std::ofstream(board) << "keep"; }
  // A width of 20 doubles this 10 x 300 picture to a height of 600, so the size is refused only
  // after the height is derived.
  const auto tall = Picture("tall.png", SmoothPicture(10, 300));
  std::vector<std::uint8_t> jpeg = EncodeJpeg(SmoothPicture(32, 32));
  // The first half keeps the start of the JPEG, so the file is recognised but its image data ends
  // early.
  jpeg.resize(jpeg.size() / 2);
  WriteBytes(dir.path() / "cut.jpg", jpeg);
  // One pixel over the limit on one side is enough, as no downscaling is requested that could
  // bring it within range.
  const auto huge = Picture("huge.png", Texture(board::kMaxPictureSide + 1, 2));
  struct Case {
    const char* name;
    std::filesystem::path picture;
    board::PictureReduction reduction;
  };
  const Case cases[] = {
      {"missing", dir.path() / "missing.png", {.colours = 4}},
      {"truncated JPEG", dir.path() / "cut.jpg", {.width = 8, .colours = 4}},
      {"--width makes it too tall", tall, {.width = 20}},
      {"too large without downscaling", huge, {.colours = 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectBadInput(Prepare(c.picture, board, c.reduction));
    EXPECT_EQ(ReadAll(board), "keep");
    ExpectBadInput(Quantise(c.picture, reduced, c.reduction));
    EXPECT_FALSE(std::filesystem::exists(reduced));
  }
}

// Runs the built program through the shell, because option parsing and the exit code for usage
// errors lie outside the command functions called above.
TEST(PictureReductionCommandLineTest, OutOfRangeOptionsAreUsageErrors) {
  const auto tool = BuiltBoardTool();
  if (tool.empty()) GTEST_SKIP() << "gempaint-board is not built";
  TempDir dir;
  const auto picture = dir.path() / "p.png";
  WriteBytes(picture, EncodePng(SmoothPicture(40, 40)));
  // Single quotes keep paths with spaces in one piece, and the trailing space lets options be
  // appended directly.
  const std::string prepare = "'" + tool.string() + "' prepare '" + picture.string() + "' -o '" +
                              (dir.path() / "b.json").string() + "' ";
  const std::string quantise = "'" + tool.string() + "' quantise '" + picture.string() + "' -o '" +
                               (dir.path() / "q.png").string() + "' ";
  for (const std::string& command : {prepare, quantise}) {
    // Covers values just outside 1 to 256, text that is not a number, a size without its second
    // part, and a size combined with a width.
    for (const char* options : {"--colours 0", "--colours 257", "--colours -3", "--colours x",
                                "--size 0x10", "--size 10x0", "--size 257x10", "--size 10",
                                "--width 0", "--width 257", "--size 8x8 --width 8"}) {
      SCOPED_TRACE(command + options);
      const ToolRun run = RunShell(command + options, dir.path());
      // Usage errors exit with 2, which sets them apart from the 1 given for bad input pictures.
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
  // The options are valid here; the refusal comes from the output name, which does not end in
  // .png.
  const ToolRun jpegOut = RunShell("'" + tool.string() + "' quantise '" + picture.string() +
                                       "' -o '" + (dir.path() / "q.jpg").string() + "' --colours 4",
                                   dir.path());
  EXPECT_EQ(jpegOut.exitCode, 2) << jpegOut.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.json"));
  // Has to be checked before the last run, which succeeds and writes this very file.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "q.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "q.jpg"));
  // At the limits it works.
  const ToolRun ok = RunShell(quantise + "--size 256x1 --colours 256", dir.path());
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
}

}  // namespace
}  // namespace gp::testing
