// The compact form of object files: corrupt, cut and hostile files are refused with one
// clear reason and nothing built; the form is told by its bytes, not the file's name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/io/compact_objects.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

class CompactObjectFileTest : public EngineTest {};

// Seven bits a byte, lowest first, with the high bit set on every byte but the last. 1000 becomes
// 0xE8 0x07: its low seven bits are 0x68, and 7 is left after the shift. Zero still gives one
// byte.
void Varint(Bytes& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

// The width of the number comes from the type of `value`, not from the tag, so the caller must
// pair them: a float with kFloat32, a double with kFloat64. The bytes are copied in the machine's
// own order.
template <class Float>
Bytes NumberBytes(std::uint8_t tag, Float value) {
  Bytes out{tag};
  std::uint8_t raw[sizeof value];
  std::memcpy(raw, &value, sizeof value);
  out.insert(out.end(), raw, raw + sizeof value);
  return out;
}

// The text table of Entry's file: "format", "gempaint-objects", "version", "objects",
// "name", "n".
Bytes Table() {
  // Entry names these texts by index, 0 to 5, so a change of their order or number must be carried
  // into its head bytes and into the cases that quote "the table's 6".
  Bytes out;
  const std::vector<std::string> texts = {
      "format", "gempaint-objects", "version", "objects", "name", "n"};
  Varint(out, texts.size());
  for (const auto& text : texts) {
    Varint(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
  }
  return out;
}

// The value stream of an object file with one object whose "name" is `name` (value bytes).
Bytes Entry(const Bytes& name) {
  Bytes out = Table();
  // Reads as an object of 3 members: key 0 "format" with text 1, key 2 "version" with the number
  // 1, and key 3 "objects" with a list of one object. That object has one member, key 4 "name",
  // whose value is left open for the caller's bytes to follow.
  const Bytes head = {
      compact::kObject, 3, 0, compact::kText, 1, 2, compact::kUnsigned, 1, 3, compact::kList, 1,
      compact::kObject, 1, 4};
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), name.begin(), name.end());
  return out;
}

// Gives the stream a proper header and packing, so a bad stream gets past those checks and is
// refused for its values.
std::string Packed(const Bytes& stream) {
  const Bytes file = compact::Pack(stream);
  return std::string(file.begin(), file.end());
}

// Overwrites a header field in place, lowest byte first: the value 2 over 4 bytes is 02 00 00 00.
// The file must already reach at + bytes, as nothing is appended.
void SetLe(std::string& file, std::size_t at, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    file[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST_F(CompactObjectFileTest, AHandMadeStreamLoadsAsItsJsonTextDoes) {
  // Text 5 of the table is "n".
  ObjectFileResult loaded = LoadObjectTrees(engine(), Packed(Entry({compact::kText, 5})), true);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  ASSERT_EQ(loaded.roots.size(), 1u);
  EXPECT_EQ(loaded.root()->name, "n");
  // Saving adds what the hand-made stream left out: the empty asset list and the object's id.
  EXPECT_EQ(
      SaveObjectTrees(engine(), loaded.roots),
      R"({"format":"gempaint-objects","version":1,"assets":[],"objects":[{"id":1,"name":"n"}]})");
  engine().ReleaseTemplate(*loaded.root());
}

// A value the loader refuses in the JSON text is refused in the compact form with the same
// words.
TEST_F(CompactObjectFileTest, ValuesAreRefusedWithTheWordsOfTheJsonText) {
  const std::string json = R"({"format":"gempaint-objects","version":1,"objects":[{"name":5}]})";
  const ObjectFileResult fromJson = LoadObjectTrees(engine(), json, true);
  // Without this, two loads that both succeed would have equal empty errors and the comparisons
  // below would pass.
  ASSERT_FALSE(fromJson.Ok());
  const std::vector<std::uint8_t> compactFile = compact::FromJson(json);
  const ObjectFileResult fromCompact =
      LoadObjectTrees(engine(), std::string(compactFile.begin(), compactFile.end()), true);
  EXPECT_EQ(fromCompact.error, fromJson.error);
  // The same number built by hand, so the check does not rest on FromJson alone.
  EXPECT_EQ(LoadObjectTrees(engine(), Packed(Entry({compact::kUnsigned, 5})), true).error,
            fromJson.error);
}

TEST_F(CompactObjectFileTest, CorruptOrHostileValueStreamsAreRefused) {
  // unit `times` times, then last.
  auto repeat = [](Bytes unit, int times, Bytes last) {
    Bytes out;
    for (int i = 0; i < times; ++i)
      out.insert(out.end(), unit.begin(), unit.end());
    out.insert(out.end(), last.begin(), last.end());
    return out;
  };
  // The list claims a billion items and ends there, which is why the error speaks of 0 bytes left.
  // The count has to be refused against the bytes left.
  Bytes hugeList{compact::kList};
  Varint(hugeList, 1'000'000'000);
  Bytes trailing = Entry({compact::kText, 5});
  trailing.push_back(0);
  // Each stream breaks one rule, with counts chosen to lie just past it where that matters. Nine
  // 0xFF bytes fill 63 bits, so the 0x02 after them would set bit 64, one too many. The 11-byte
  // varint is zero in value and is refused for its length. The last case is a well-formed stream
  // whose value is a text, so only the check for an object file can refuse it.
  const struct {
    const char* what;
    Bytes stream;
    std::string error;
  } cases[] = {
      {"no value after the table", Table(), "the stream ends before a value"},
      {"a table longer than the stream", {0xE8, 0x07, 1, 'a'}, "a text table of 1000 cannot fit"},
      {"a text past the end", {1, 50, 'a', 'b'}, "a text of 50 cannot fit the bytes left (2)"},
      {"a text that is not UTF-8", {1, 1, 0xFF, compact::kNull}, "text 0 is not UTF-8"},
      {"a text index past the table", Entry({compact::kText, 99}),
       "text index 99 is past the table's 6"},
      {"an unknown tag", Entry({12}), "unknown value tag 12"},
      {"NaN", Entry(NumberBytes(compact::kFloat64, std::nan(""))), "a number is not finite"},
      {"infinity", Entry(NumberBytes(compact::kFloat32, std::numeric_limits<float>::infinity())),
       "a number is not finite"},
      {"a number cut short", Entry({compact::kFloat32, 0, 0}), "the stream ends inside a number"},
      {"an 11-byte varint", Entry(repeat({compact::kUnsigned}, 1, repeat({0x80}, 10, {0}))),
       "a varint does not fit 64 bits"},
      {"a varint past 64 bits", Entry(repeat({compact::kUnsigned}, 1, repeat({0xFF}, 9, {0x02}))),
       "a varint does not fit 64 bits"},
      {"a list longer than the stream", Entry(hugeList),
       "a list of 1000000000 cannot fit the bytes left (0)"},
      {"an object longer than the stream", Entry({compact::kObject, 4, 0}),
       "an object of 4 cannot fit the bytes left (1)"},
      {"nesting past 256 levels", Entry(repeat({compact::kList, 1}, 300, {compact::kNull})),
       "lists and objects nest deeper than 256 levels"},
      {"a negative integer held as a positive one", Entry({compact::kNegative, 2}),
       "a negative integer is held as a non-negative one"},
      {"bytes after the value", trailing, "1 bytes follow the value"},
      {"not an object file", {1, 1, 'x', compact::kText, 0}, "not an object file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ObjectFileResult result = LoadObjectTrees(engine(), Packed(c.stream), true);
    // A part of the message is enough here; the prefix "compact file: " is checked in the header
    // test below.
    EXPECT_THAT(result.error, ::testing::HasSubstr(c.error));
    EXPECT_TRUE(result.roots.empty());
  }
}

// The offsets used here follow the 32-byte header: 8 bytes of magic, the version at 8 and the
// flags at 12 (4 bytes each), then the unpacked size at 16 and the packed size at 24 (8 bytes
// each).
TEST_F(CompactObjectFileTest, CorruptOrHostileHeadersAndPackingAreRefused) {
  const std::string good = Packed(Entry({compact::kText, 5}));
  // The stream is 64 bytes: 48 of table, 14 of head and 2 of name. The two cases that are off by
  // one therefore claim 65 and 63.
  const std::uint64_t size = Entry({compact::kText, 5}).size();
  const std::uint64_t packed = good.size() - compact::kHeaderBytes;
  // Changes one field in a fresh copy of the good file, so that the rest of the header stays valid
  // and the case fails for that field.
  auto with = [&](std::size_t at, std::uint64_t v, int bytes) {
    std::string file = good;
    SetLe(file, at, v, bytes);
    return file;
  };
  std::string flipped = good;
  flipped.back() = static_cast<char>(flipped.back() ^ 0x55);  // the Adler-32
  // Six bytes take the 4-byte checksum and the end of the packed data with it. The header is then
  // set to the shorter length; otherwise the length check would refuse the file before any
  // unpacking.
  std::string cut = good.substr(0, good.size() - 6);
  SetLe(cut, 24, packed - 6, 8);
  // The header counts the three extra bytes too, so they pass the length check and are found only
  // once the packed stream has ended.
  std::string followed = good + "abc";
  SetLe(followed, 24, packed + 3, 8);
  // The size of packed * 2000 is over the 1032 ratio but, for so small a file, still far below the
  // cap of 67108864, so it reaches the ratio check and not the cap.
  const struct {
    const char* what;
    std::string file;
    std::string error;
  } cases[] = {
      {"the magic alone", good.substr(0, 8), "the header is cut short (8 of 32 bytes)"},
      {"a header cut short", good.substr(0, 20), "the header is cut short (20 of 32 bytes)"},
      {"version 2", with(8, 2, 4), "unsupported version 2"},
      {"flags", with(12, 1, 4), "unknown flags"},
      {"a byte more than the header gives", good + "x",
       "the header gives " + std::to_string(packed) + " packed bytes, the file holds " +
           std::to_string(packed + 1)},
      {"an empty stream", with(16, 0, 8), "the unpacked size 0 is not 1 to 67108864 bytes"},
      {"a stream over the cap", with(16, std::uint64_t{1} << 40, 8),
       "the unpacked size 1099511627776 is not 1 to 67108864 bytes"},
      {"more than deflate packs", with(16, packed * 2000, 8),
       "the unpacked size " + std::to_string(packed * 2000) +
           " is more than 1032 times the packed size"},
      {"a packed byte changed", flipped, "the packed stream is corrupt"},
      {"the packed stream cut short", cut, "the packed stream is cut short"},
      {"a byte more than the stream holds", with(16, size + 1, 8),
       "the packed stream holds " + std::to_string(size) + " bytes, the header gives " +
           std::to_string(size + 1)},
      {"a byte less than the stream holds", with(16, size - 1, 8),
       "the packed stream holds more than the " + std::to_string(size - 1) + " bytes"},
      {"bytes after the packed stream", followed, "3 bytes follow the packed stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ObjectFileResult result = LoadObjectTrees(engine(), c.file, true);
    EXPECT_THAT(result.error, ::testing::HasSubstr("compact file: " + c.error));
    EXPECT_TRUE(result.roots.empty());
  }
}

// The form is told by the first bytes: a ".board" file of JSON text and a ".json" file in
// the compact form both load; a file's name only picks the form it is written in.
TEST_F(CompactObjectFileTest, TheFormIsToldByTheBytesAndWrittenByTheName) {
  // Written exactly as SaveObjectTrees writes it, with assets and id, because the saved files are
  // compared with it byte for byte below.
  const std::string json =
      R"({"format":"gempaint-objects","version":1,"assets":[],"objects":[{"id":1,"name":"n"}]})";
  const Bytes compactFile = compact::FromJson(json);
  // Names and contents are crossed on purpose: a loader that went by the extension would fail on
  // both files.
  WriteFileAtomic(dataDir() / "text.board", json);
  WriteFileAtomic(dataDir() / "packed.json", std::span<const std::uint8_t>(compactFile));
  for (const char* name : {"text.board", "packed.json"}) {
    SCOPED_TRACE(name);
    ObjectFileResult loaded = LoadObjectFile(engine(), dataDir() / name, true);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_EQ(loaded.root()->name, "n");

    std::string error;
    ASSERT_TRUE(SaveObjectFile(engine(), dataDir() / "out.board", loaded.roots, &error)) << error;
    ASSERT_TRUE(SaveObjectFile(engine(), dataDir() / "out.json", loaded.roots, &error)) << error;
    const auto board = ReadFileText(dataDir() / "out.board");
    ASSERT_TRUE(board);
    EXPECT_TRUE(compact::HasMagic(*board));
    // Loading and saving again gives the same bytes as packing the JSON text directly, whichever
    // form was read.
    EXPECT_EQ(*board, std::string(compactFile.begin(), compactFile.end()));
    EXPECT_EQ(ReadFileText(dataDir() / "out.json"), SaveObjectTrees(engine(), loaded.roots));
    // Released only after both saves, which still read the loaded tree.
    engine().ReleaseTemplate(*loaded.root());
  }
}

}  // namespace
}  // namespace gp::testing
