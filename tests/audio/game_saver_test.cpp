/*
 * Saves small records under a name, inspects the bytes on disk and loads them back, pinning both
 * the round trip and the exact stored format. A record goes through its Fields method into compact
 * JSON, then UTF-8, Base64 and a binary string stream; loading undoes these layers in reverse.
 * Input that breaks at some layer must give the default record or an empty optional, while a
 * refused save must throw and leave the earlier bytes in place. The fixture supplies paths in the
 * test's data folder and the engine log, which tests clear when they need to see just the lines of
 * later calls.
 */
#include "audio/game_saver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/files.h"
#include "platform/serialization.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Gem {
  std::string colour;
  std::vector<std::int32_t> cells;
  // The visiting order becomes the key order of the JSON, so swapping these two calls would change
  // the golden bytes.
  void Fields(FieldVisitor& v) {
    Field(v, "colour", colour);
    Field(v, "cells", cells);
  }
  friend bool operator==(const Gem&, const Gem&) = default;
};

// The initialisers matter as much as the fields: Progress{} is what the tests expect from Load for
// an absent or unreadable save, and a key missing from the JSON keeps the value given here.
struct Progress {
  std::int32_t level = 1;
  float volume = 1.0f;
  bool music = true;
  std::string player = "guest";
  std::vector<std::int32_t> scores;
  std::vector<Gem> gems;
  void Fields(FieldVisitor& v) {
    Field(v, "level", level);
    Field(v, "volume", volume);
    Field(v, "music", music);
    Field(v, "player", player);
    Field(v, "scores", scores);
    Field(v, "gems", gems);
  }
  // Floats are compared exactly, so a round trip that lost the last bit of volume would fail.
  friend bool operator==(const Progress&, const Progress&) = default;
};

// The record whose file is committed as tests/data/saves/progress.save.
Progress Known() {
  // The two escaped bytes are the UTF-8 form of ë, so a character outside ASCII passes through
  // every layer, and jade has no cells so that an empty list is written too.
  return Progress{7, 0.25f, false, "Zo\xC3\xAB", {3, 1, 4}, {{"ruby", {1, 2}}, {"jade", {}}}};
}
constexpr std::string_view kKnownJson =
    R"({"level":7,"volume":0.25,"music":false,"player":"Zoë","scores":[3,1,4],)"
    R"("gems":[{"colour":"ruby","cells":[1,2]},{"colour":"jade","cells":[]}]})";
// The JSON above is 142 bytes, with ë counting as two. That is 47 groups of three and one byte
// over, which makes 48 groups of four characters, 192 in all, the last ending in two padding
// signs.
constexpr std::string_view kKnownBase64 =
    "eyJsZXZlbCI6Nywidm9sdW1lIjowLjI1LCJtdXNpYyI6ZmFsc2UsInBsYXllciI6Ilpvw6siLCJzY29yZXMiOlsz"
    "LDEsNF0sImdlbXMiOlt7ImNvbG91ciI6InJ1YnkiLCJjZWxscyI6WzEsMl19LHsiY29sb3VyIjoiamFkZSIsImNl"
    "bGxzIjpbXX1dfQ==";

class GameSaverTest : public EngineTest {
 protected:
  std::filesystem::path SavePath(const std::string& name) { return dataDir() / (name + ".save"); }
  std::string PathText(const std::string& name) {
    return Application::persistentDataPath() + "/" + name + ".save";
  }
  // A missing file comes back as an empty vector, just like an empty one, so a comparison of two
  // results proves something only when one is known to hold bytes.
  Bytes FileBytes(const std::string& name) {
    return ReadFileBytes(SavePath(name)).value_or(Bytes{});
  }
  static Bytes Golden() {
    return ReadFileBytes(std::filesystem::path(GEMPAINT_TEST_DATA_DIR) / "saves/progress.save")
        .value_or(Bytes{});
  }
};

TEST_F(GameSaverTest, SaveThenLoadGivesTheRecordBackFieldForField) {
  Progress saved{12, 0.5f, true, "Ada", {9, 8, 7, 6}, {{"onyx", {4, 5, 6}}, {"opal", {}}}};
  GameSaver::Save("progress", saved);
  EXPECT_TRUE(log().Contains(PathText("progress")));
  // Drops the line logged by Save, so the exact comparison below sees the single line that Load
  // adds.
  log().Clear();
  const Progress loaded = GameSaver::Load<Progress>("progress");
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(log().Texts(), std::vector<std::string>{PathText("progress")});
  EXPECT_EQ(GameSaver::Load<std::optional<Progress>>("progress"), saved);
}

TEST_F(GameSaverTest, ThePathIsTheDataFolderSlashNameDotSave) {
  EXPECT_EQ(GameSaver::PathOf("slot 1").string(), dataDir().string() + "/slot 1.save");
  GameSaver::Save("slot 1", Known());
  EXPECT_TRUE(FileExists(dataDir() / "slot 1.save"));
}

TEST_F(GameSaverTest, ANeverSavedNameLoadsAsTheDefaultAndStillLogsThePath) {
  EXPECT_EQ(GameSaver::Load<Progress>("never"), Progress{});
  // Checked before the second load, which would add the same path again.
  EXPECT_EQ(log().Texts(), std::vector<std::string>{PathText("never")});
  EXPECT_EQ(log().Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(GameSaver::Load<std::optional<Progress>>("never"), std::nullopt);
}

TEST_F(GameSaverTest, TheGoldenFileIsWrittenByteForByte) {
  GameSaver::Save("progress", Known());
  const Bytes written = FileBytes("progress");
  const Bytes golden = Golden();
  // Golden() is empty when the committed file cannot be read, and the comparison below must not
  // pass by matching nothing with nothing.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(written, golden);

  // Layer by layer: the serialization header record ...
  ASSERT_GE(written.size(), 25u);
  // The parts have fixed offsets: 17 header bytes, 7 bytes in front of the text, then the text and
  // one closing byte. The minimum of 25 asserted above is 17 + 7 + 1 and keeps the iterator
  // arithmetic below in range.
  const Bytes header = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 17), header);
  // ... the binary object string record, object id 1, its length as a 7-bit varint (192) ...
  EXPECT_EQ(Bytes(written.begin() + 17, written.begin() + 24),
            (Bytes{0x06, 0x01, 0x00, 0x00, 0x00, 0xC0, 0x01}));
  // ... the Base64 text, and the message end record as the last byte.
  const std::string text(written.begin() + 24, written.end() - 1);
  EXPECT_EQ(text, kKnownBase64);
  EXPECT_EQ(written.back(), 0x0B);
  // 24 + 192 + 1 = 217 bytes. The length 192 is split into 7-bit groups, low group first: 64 with
  // the continuation bit gives 0xC0, then 1 for the remaining 128.
  EXPECT_EQ(written.size(), 24u + kKnownBase64.size() + 1u);
  // The Base64 is of the UTF-8 bytes (no byte-order mark) of the compact JSON.
  const auto utf8 = Base64Decode(text);
  ASSERT_TRUE(utf8.has_value());
  EXPECT_NE((*utf8)[0], 0xEF);
  EXPECT_EQ(std::string(utf8->begin(), utf8->end()), kKnownJson);
}

TEST_F(GameSaverTest, TheGoldenFileLoadsAsTheKnownRecord) {
  WriteFileBytes(SavePath("copied"), Golden());
  EXPECT_EQ(GameSaver::Load<Progress>("copied"), Known());
}

TEST_F(GameSaverTest, ASecondSaveReplacesTheFirstCompletely) {
  // The long player name makes the first file much larger, so a second save that merely overwrote
  // the start would leave a visible tail.
  Progress big{
      3, 0.75f, true, std::string(500, 'x'), {1, 2, 3, 4, 5, 6, 7, 8}, {{"a", {1}}, {"b", {2}}}};
  GameSaver::Save("slot", big);
  const std::size_t bigSize = FileBytes("slot").size();
  Progress small{4, 0.25f, false, "y", {}, {}};
  GameSaver::Save("slot", small);
  const Bytes second = FileBytes("slot");
  EXPECT_LT(second.size(), bigSize);
  Progress copy = small;
  // Rebuilds the expected file from the separate layer functions, so a change in the order of the
  // layers shows up here as well as in the golden test.
  EXPECT_EQ(second, NrbfWriteString(Base64Encode(Utf8Bytes(ToJson(copy)))));
  EXPECT_EQ(GameSaver::Load<Progress>("slot"), small);
  EXPECT_FALSE(FileExists(AtomicWriteTempPath(SavePath("slot"))));
}

// Files that are anything but an MS-NRBF string of Base64 of UTF-8 JSON of the record.
struct BadFileCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // A function rather than ready bytes, so the content is built when the test runs and not while
  // the tests are being registered.
  std::function<Bytes()> content;
};

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}
Bytes Stream(std::string_view text) {
  return NrbfWriteString(text);
}
// Wraps the bytes in two valid outer layers, so that a case fails at the UTF-8 or JSON stage and
// not before it.
Bytes StreamOfBase64(std::string_view bytes) {
  return Stream(Base64Encode(Text(bytes)));
}

class BadSaveFiles : public GameSaverTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSaveFiles, LoadAsTheDefaultLoggingOnlyThePath) {
  WriteFileBytes(SavePath("bad"), GetParam().content());
  EXPECT_EQ(GameSaver::Load<Progress>("bad"), Progress{});
  EXPECT_EQ(GameSaver::Load<std::optional<Progress>>("bad"), std::nullopt);
  // Two loads give two path lines and nothing else; the reason for the fallback does not reach the
  // log.
  EXPECT_EQ(log().Texts(), (std::vector<std::string>{PathText("bad"), PathText("bad")}));
}

// The cases move inwards from the stream to the shape of the record. In Base64OfNotUtf8 the byte
// 0xC3 announces a second byte, but a quote follows. The last case has a usable level of 9 next to
// a wrong type deep inside, and still the whole record falls back to the default: nothing is
// loaded in part.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSaveFiles,
    ::testing::Values(
        BadFileCase{"Empty", [] { return Bytes{}; }},
        BadFileCase{"PlainJson", [] { return Text(kKnownJson); }},
        BadFileCase{"PlainBase64", [] { return Text(kKnownBase64); }},
        BadFileCase{"TruncatedByOneByte",
                    [] {
                      Bytes b = NrbfWriteString(kKnownBase64);
                      b.pop_back();
                      return b;
                    }},
        BadFileCase{"TruncatedInTheText",
                    [] {
                      Bytes b = NrbfWriteString(kKnownBase64);
                      // Keeps 108 of 217 bytes, so 84 characters of text remain behind a length
                      // that still says 192.
                      b.resize(b.size() / 2);
                      return b;
                    }},
        BadFileCase{"TrailingBytes",
                    [] {
                      Bytes b = NrbfWriteString(kKnownBase64);
                      b.push_back(0);
                      return b;
                    }},
        BadFileCase{"TextNotBase64", [] { return Stream("not base64!"); }},
        BadFileCase{"Base64OfNotUtf8", [] { return StreamOfBase64("{\"player\":\"\xC3\"}"); }},
        BadFileCase{"Base64OfNotJson", [] { return StreamOfBase64("level=7"); }},
        BadFileCase{"JsonOfAList", [] { return StreamOfBase64("[1,2,3]"); }},
        BadFileCase{"JsonOfAnotherShape", [] { return StreamOfBase64(R"({"level":"seven"})"); }},
        BadFileCase{"JsonWithANestedWrongType",
                    [] { return StreamOfBase64(R"({"level":9,"gems":[{"cells":["x"]}]})"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSaverTest, JsonWithOtherKeysLoadsWhatItNames) {
  // Unknown keys are skipped and absent ones keep their defaults, unlike a wrong type, which
  // rejects the record.
  WriteFileBytes(SavePath("partial"), StreamOfBase64(R"({"level":9,"unknown":[1],"music":false})"));
  Progress expected;
  expected.level = 9;
  expected.music = false;
  EXPECT_EQ(GameSaver::Load<Progress>("partial"), expected);
}

TEST_F(GameSaverTest, AFolderWithTheSavesNameIsNoFile) {
  std::filesystem::create_directories(SavePath("folder"));
  EXPECT_EQ(GameSaver::Load<Progress>("folder"), Progress{});
}

// Only a regular file within the cap is read: a larger one, or a FIFO, is refused unread.
TEST_F(GameSaverTest, OnlyARegularFileWithinTheCapIsRead) {
  std::filesystem::path big = SavePath("big");
  WriteFileBytes(big, Stream(kKnownBase64));
  // Growing the file leaves its valid start untouched, so the refusal comes from the size alone.
  std::filesystem::resize_file(big, GameSaver::kMaxSaveBytes + 1);  // sparse: cheap
  // Opening a FIFO for reading normally blocks until a writer appears, so a loader that did not
  // check the file type first could hang here.
  ASSERT_EQ(::mkfifo(SavePath("pipe").c_str(), 0600), 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"big", "the file is 16777217 bytes; the limit is 16777216"},
      {"pipe", "not a regular file"},
  };
  for (const auto& [name, reason] : cases) {
    std::string why;
    EXPECT_EQ(GameSaver::ReadSave(name, &why), std::nullopt) << name;
    EXPECT_EQ(why, reason);
    EXPECT_EQ(GameSaver::Load<Progress>(name), Progress{});
  }
}

TEST_F(GameSaverTest, SaveFailuresReachTheCallerAndKeepTheEarlierSave) {
  GameSaver::Save("slot", Known());
  const Bytes before = FileBytes("slot");
  log().Clear();

  // The file cannot be written: the temporary file's place is taken by a folder.
  std::filesystem::create_directories(AtomicWriteTempPath(SavePath("slot")));
  // A folder cannot be opened for writing as a file, so the save fails before it gets near the
  // real one.
  EXPECT_THROW(GameSaver::Save("slot", Progress{}), FileError);
  EXPECT_EQ(FileBytes("slot"), before);
  // Cleared away so that the later save of the broken record fails because of its text and not
  // because of this folder.
  std::filesystem::remove(AtomicWriteTempPath(SavePath("slot")));

  // A folder that does not exist.
  EXPECT_THROW(GameSaver::Save("no/such/folder", Known()), FileError);

  // A record the JSON writer refuses: text that is not UTF-8.
  Progress broken = Known();
  // Neither byte can occur anywhere in UTF-8.
  broken.player = "\xFF\xFE";
  EXPECT_ANY_THROW(GameSaver::Save("slot", broken));
  EXPECT_EQ(FileBytes("slot"), before);
  EXPECT_TRUE(log().Lines().empty());  // the path is logged only after a write
  EXPECT_EQ(GameSaver::Load<Progress>("slot"), Known());
}

TEST_F(GameSaverTest, ANumberThatIsNotFiniteIsRefusedAndTheEarlierSaveStays) {
  GameSaver::Save("slot", Known());
  const Bytes before = FileBytes("slot");
  // JSON has no notation for these three values, so the save must refuse them before it replaces
  // anything.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    Progress record = Known();
    record.volume = bad;
    EXPECT_THROW(GameSaver::Save("slot", record), std::domain_error);
    EXPECT_EQ(FileBytes("slot"), before);
  }
  EXPECT_EQ(GameSaver::Load<Progress>("slot"), Known());

  // A save whose volume is beyond float range loads as the default, not as infinity.
  const std::string json = R"({"level":3,"volume":1e39})";
  WriteFileBytes(SavePath("far"), NrbfWriteString(Base64Encode(Utf8Bytes(json))));
  EXPECT_EQ(GameSaver::Load<Progress>("far"), Progress{});
}

// A save cut short between its write and its rename leaves "<name>.save.tmp"; the next
// start removes it once it has not changed for a while.
TEST_F(GameSaverTest, AStaleTemporaryOfACutShortSaveIsRemovedAtStart) {
  GameSaver::Save("slot", Known());
  const auto stale = AtomicWriteTempPath(SavePath("slot"));
  const auto fresh = AtomicWriteTempPath(SavePath("other"));
  WriteFileText(stale, "partial");
  WriteFileText(fresh, "partial");
  // Only this temporary is made to look an hour old; the other keeps its new time and must survive
  // the restart.
  std::filesystem::last_write_time(
      stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  RestartEngine();
  EXPECT_FALSE(FileExists(stale));
  EXPECT_TRUE(FileExists(fresh));
  EXPECT_EQ(GameSaver::Load<Progress>("slot"), Known());
}

TEST_F(GameSaverTest, TheLargestFloatsLoadBackAsSaved) {
  // The maximum must not be caught by the range check that rejects 1e39, and the smallest
  // denormal, about 1.4e-45, must not collapse to zero.
  for (float edge : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::denorm_min()}) {
    Progress record = Known();
    record.volume = edge;
    GameSaver::Save("edge", record);
    EXPECT_EQ(GameSaver::Load<Progress>("edge"), record) << edge;
  }
}

}  // namespace
}  // namespace gp::testing
