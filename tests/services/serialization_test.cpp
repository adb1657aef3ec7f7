/*
 * Checks the conversions between bytes and text: Base64, UTF-8 validation, and MS-NRBF streams
 * that hold a single string. Valid cases are mostly tried in both directions, while malformed
 * input must give an empty optional from the decoders and an exception from the NRBF writer.
 * Expected NRBF bytes are put together here and not taken from the writer: Expected builds a whole
 * stream around a hand-written length, and StreamParts lets a test alter single fields of a valid
 * one. The refusal tables rest on that valid stream, which is itself compared with the writer's
 * output.
 */
#include "platform/serialization.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A std::string argument keeps its embedded NULs; a bare literal ends at the first one.
Bytes Of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// ---------------------------------------------------------------------------
// Base64
// ---------------------------------------------------------------------------

struct Base64Case {
  // A std::string and not a char pointer, so that the row of three zero bytes keeps its length.
  std::string bytes;
  std::string text;
};

class Base64Vectors : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Vectors, EncodesAndDecodes) {
  const auto& c = GetParam();
  EXPECT_EQ(Base64Encode(Of(c.bytes)), c.text);
  const auto decoded = Base64Decode(c.text);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, Of(c.bytes));
}

// The "foobar" rows go through the three remainders: one byte left over gives "==", two give "=",
// none gives no padding. The last rows reach the ends of the alphabet: FB FF splits into 62, 63
// and 60, which is "+/8=", and three zero bytes give index 0 four times, "AAAA".
INSTANTIATE_TEST_SUITE_P(
    Rfc4648AndAlphabetEnds, Base64Vectors,
    ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                      Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                      Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"},
                      Base64Case{"\xfb\xff", "+/8="}, Base64Case{std::string("\0\0\0", 3), "AAAA"},
                      Base64Case{"\xff\xff\xff", "////"}));

TEST(Base64, EveryByteValueRoundTrips) {
  Bytes all;
  for (int i = 0; i < 256; ++i)
    all.push_back(static_cast<std::uint8_t>(i));
  // 37 is one more than a multiple of 3, so successive sizes 0, 37 and 74 leave 0, 1 and 2 bytes
  // over and all padding forms come up.
  for (std::size_t size = 0; size <= all.size(); size += 37) {
    const Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size));
    const auto text = Base64Encode(part);
    EXPECT_EQ(text.size() % 4, 0U);
    EXPECT_EQ(Base64Decode(text), part) << "size " << size;
  }
}

TEST(Base64, SkipsSpaceTabAndLineBreaks) {
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), Of("foobar"));
  // White space is dropped before groups of four are formed, so it may even stand between the two
  // padding signs.
  EXPECT_EQ(Base64Decode(" Zm 9v\tYg= =\n"), Of("foob"));
  // Nothing but white space decodes to no bytes, as the empty text does; it is not a refusal.
  EXPECT_EQ(Base64Decode(" \r\n\t"), Bytes{});
}

class Base64Refusals : public ::testing::TestWithParam<std::string> {};

TEST_P(Base64Refusals, GiveNothing) {
  EXPECT_FALSE(Base64Decode(GetParam()).has_value());
}

// Incomplete groups, wrong or misplaced padding and characters outside the alphabet are refused;
// vertical tab and NUL do not count as white space. "Zh==" and "Zm9=" look well formed but have
// unused low bits set: 'g' is 32 (100000) and leaves four zero bits after the byte, while 'h' is
// 33 (100001). Accepting them would give the same bytes two spellings.
INSTANTIATE_TEST_SUITE_P(BadInput, Base64Refusals,
                         ::testing::Values("Zm9", "Zm9vY", "Zg", "Zg=", "Z===", "=",
                                           "====", "Zg==Zg==", "Zm=v", "Zm9v!", "Zm9v-_-_",
                                           "Zm9v\v", std::string("Zm9v\0", 5),
                                           "\xc3\xa9QQ=", "Zh==", "Zm9=", "Zg=== "));

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

struct Utf8Case {
  std::string bytes;
  bool valid;
  const char* what;
};

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, MatchesTheWellFormedTable) {
  const auto& c = GetParam();
  EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
  // Both entry points must give the same verdict, or a text could pass one and fail the other.
  EXPECT_EQ(Utf8FromBytes(Of(c.bytes)).has_value(), c.valid) << c.what;
}

// Many rows sit on either side of a limit. ED 9F BF is U+D7FF, the last before the surrogates, and
// ED A0 80 would be U+D800; F4 8F BF BF is U+10FFFF, and F4 90 80 80 would be one past it.
// Overlong forms spend more bytes than the value needs: E0 9F BF would be U+07FF, which fits in
// two.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Validity,
    ::testing::Values(
        Utf8Case{"", true, "empty"}, Utf8Case{"plain ascii", true, "ascii"},
        Utf8Case{std::string("a\0b", 3), true, "NUL"}, Utf8Case{"\xc3\xa9", true, "U+00E9"},
        Utf8Case{"\xe2\x82\xac", true, "U+20AC"}, Utf8Case{"\xed\x9f\xbf", true, "U+D7FF"},
        Utf8Case{"\xee\x80\x80", true, "U+E000"}, Utf8Case{"\xef\xbb\xbf", true, "BOM"},
        Utf8Case{"\xf0\x9f\x98\x80", true, "U+1F600"},
        Utf8Case{"\xf4\x8f\xbf\xbf", true, "U+10FFFF"}, Utf8Case{"\xc0\x80", false, "overlong NUL"},
        Utf8Case{"\xc1\xbf", false, "overlong 2"}, Utf8Case{"\xe0\x80\x80", false, "overlong 3"},
        Utf8Case{"\xe0\x9f\xbf", false, "overlong 3 top"},
        Utf8Case{"\xf0\x8f\xbf\xbf", false, "overlong 4"},
        Utf8Case{"\xed\xa0\x80", false, "surrogate D800"},
        Utf8Case{"\xed\xbf\xbf", false, "surrogate DFFF"},
        Utf8Case{"\xf4\x90\x80\x80", false, "U+110000"},
        Utf8Case{"\xf5\x80\x80\x80", false, "lead F5"}, Utf8Case{"\xff", false, "FF"},
        Utf8Case{"\x80", false, "stray continuation"}, Utf8Case{"a\xc3", false, "cut 2"},
        Utf8Case{"\xe2\x82", false, "cut 3"}, Utf8Case{"\xf0\x9f\x98", false, "cut 4"},
        Utf8Case{"\xc3\x41", false, "bad continuation"},
        Utf8Case{"\xe2\x28\xa1", false, "bad second byte"},
        Utf8Case{"\xf0\x9f\x98\x41", false, "bad fourth byte"}));

TEST(Utf8, BytesAreTheTextWithoutAMark) {
  // With a byte order mark the result would begin EF BB BF.
  EXPECT_EQ(Utf8Bytes("A\xc3\xa9"), (Bytes{0x41, 0xC3, 0xA9}));
  EXPECT_EQ(Utf8Bytes(""), Bytes{});
  EXPECT_EQ(Utf8FromBytes(Bytes{0x41, 0xC3, 0xA9}), "A\xc3\xa9");
}

// ---------------------------------------------------------------------------
// MS-NRBF
// ---------------------------------------------------------------------------

const Bytes kHeader = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                       0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// The record type 0x06, then the object id 1 as a little-endian 32-bit number. The same id stands
// in the header as the root.
const Bytes kStringRecord = {0x06, 0x01, 0x00, 0x00, 0x00};

// Lays out the 17-byte header, the 5-byte start of the string record, the length, the text and the
// end record 0x0B. The caller passes the length already encoded, so the writer's encoding is
// compared with bytes written by hand.
Bytes Expected(const Bytes& length, std::string_view text) {
  Bytes out = kHeader;
  out.insert(out.end(), kStringRecord.begin(), kStringRecord.end());
  out.insert(out.end(), length.begin(), length.end());
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0x0B);
  return out;
}

TEST(Nrbf, ShortTextGoldenBytes) {
  // Spelled out in full, without kHeader or Expected, so a mistake in those cannot hide here: 17 +
  // 5 + 1 + 5 + 1 = 29 bytes.
  const Bytes expected = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01,
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00,
                          0x00, 0x00, 0x05, 'e',  'y',  'J',  '9',  'A',  0x0B};
  EXPECT_EQ(NrbfWriteString("eyJ9A"), expected);
  EXPECT_EQ(NrbfReadString(expected), "eyJ9A");
}

struct LengthCase {
  std::size_t size;
  // Seven bits to a byte, lowest group first; a set high bit means that another byte follows.
  Bytes varint;
};

class NrbfLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(NrbfLengths, VarintAndRoundTrip) {
  const auto& c = GetParam();
  const std::string text(c.size, 'x');
  const Bytes stream = NrbfWriteString(text);
  EXPECT_EQ(stream, Expected(c.varint, text));
  EXPECT_EQ(NrbfReadString(stream), text);
}

// Sizes at which the length grows by a byte. 127 is the last to fit in one; 128 is 0 + 1 * 128, so
// 80 01. 16383 is 127 + 127 * 128, so FF 7F, and 16384 needs a third byte. 2097152 is 2 to the
// 21st, the first with four.
INSTANTIATE_TEST_SUITE_P(Boundaries, NrbfLengths,
                         ::testing::Values(LengthCase{0, {0x00}}, LengthCase{1, {0x01}},
                                           LengthCase{127, {0x7F}}, LengthCase{128, {0x80, 0x01}},
                                           LengthCase{16383, {0xFF, 0x7F}},
                                           LengthCase{16384, {0x80, 0x80, 0x01}},
                                           LengthCase{2097152, {0x80, 0x80, 0x80, 0x01}}));

TEST(Nrbf, LengthCountsUtf8BytesAndNonAsciiRoundTrips) {
  // The literal is split after \x9f because the next letter, 'e', is a hex digit and would be read
  // as part of the escape.
  const std::string text =
      "Gr\xc3\xbc\xc3\x9f"
      "e \xf0\x9f\x98\x80 \xe6\x97\xa5\xe6\x9c\xac";
  const Bytes stream = NrbfWriteString(text);
  // Ten characters but 19 bytes, so a length of 0x13 shows that bytes are counted.
  ASSERT_EQ(text.size(), 19U);
  EXPECT_EQ(stream, Expected({0x13}, text));
  EXPECT_EQ(NrbfReadString(stream), text);
}

TEST(Nrbf, WriterRefusesTextThatIsNotUtf8) {
  // 0x28 is no continuation byte. The writer throws here, where the reader answers bad input with
  // an empty optional.
  EXPECT_THROW(NrbfWriteString("bad \xc3\x28"), std::invalid_argument);
}

// A stream built field by field, so single fields can be spoilt.
struct StreamParts {
  std::uint8_t headerRecord = 0x00;
  std::int32_t rootId = 1;
  std::int32_t headerId = -1;
  std::int32_t major = 1;
  std::int32_t minor = 0;
  std::uint8_t stringRecord = 0x06;
  std::int32_t objectId = 1;
  // Kept apart from text, so a test can make the two disagree; Build does not adjust it.
  Bytes length = {0x03};
  std::string text = "abc";
  std::uint8_t endRecord = 0x0B;
  Bytes trailing;

  Bytes Build() const {
    // The braces make a vector of one byte; parentheses would take the value as a size.
    Bytes out{headerRecord};
    for (std::int32_t value : {rootId, headerId, major, minor})
      Put(out, value);
    out.push_back(stringRecord);
    Put(out, objectId);
    out.insert(out.end(), length.begin(), length.end());
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(endRecord);
    out.insert(out.end(), trailing.begin(), trailing.end());
    return out;
  }
  static void Put(Bytes& out, std::int32_t value) {
    for (int k = 0; k < 4; ++k) {
      // Lowest byte first, whatever the machine's own order. Going through uint32_t makes the
      // shift work on plain bits, so -1 comes out as FF FF FF FF.
      out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * k)));
    }
  }
};

TEST(Nrbf, ReaderAcceptsWhatDotNetAccepts) {
  StreamParts parts;
  // The unchanged parts must equal the writer's output; otherwise the refusals below could come
  // from a fault in StreamParts and not from the spoilt field.
  EXPECT_EQ(parts.Build(), NrbfWriteString("abc"));
  EXPECT_EQ(NrbfReadString(parts.Build()), "abc");

  StreamParts otherId;
  // The id need not be 1, but the header's root id and the string's object id must agree.
  otherId.rootId = 7;
  otherId.objectId = 7;
  EXPECT_EQ(NrbfReadString(otherId.Build()), "abc");

  StreamParts nonMinimal;
  // Still 3, padded with empty groups to five bytes, the longest form accepted. The reader does
  // not insist on the shortest encoding.
  nonMinimal.length = {0x83, 0x80, 0x80, 0x80, 0x00};
  EXPECT_EQ(NrbfReadString(nonMinimal.Build()), "abc");
}

struct Refusal {
  const char* what;
  Bytes stream;
};

class NrbfRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(NrbfRefusals, GiveNothing) {
  EXPECT_FALSE(NrbfReadString(GetParam().stream).has_value()) << GetParam().what;
}

// The change works on a fresh valid stream, so whatever it leaves alone cannot be the cause of the
// refusal.
template <typename Change>
Refusal Spoilt(const char* what, Change change) {
  StreamParts parts;
  change(parts);
  return {what, parts.Build()};
}

// Ids 0 and -1 are set in both places, so the value itself is refused and not a mismatch. The
// six-byte length still means 3 and fails for its size alone. A length of 0x0A asks for ten bytes
// where four remain, and a length of 2 leaves 'c' where the end record belongs.
INSTANTIATE_TEST_SUITE_P(
    BadStreams, NrbfRefusals,
    ::testing::Values(
        Refusal{"empty", {}}, Refusal{"plain JSON", Of("{\"level\":3}")},
        Refusal{"Base64 text alone", Of("eyJsZXZlbCI6M30=")},
        Spoilt("trailing byte", [](StreamParts& p) { p.trailing = {0x00}; }),
        Spoilt("second end record", [](StreamParts& p) { p.trailing = {0x0B}; }),
        Spoilt("header record type 1", [](StreamParts& p) { p.headerRecord = 0x01; }),
        Spoilt("root is a class record", [](StreamParts& p) { p.stringRecord = 0x05; }),
        Spoilt("root is a null record", [](StreamParts& p) { p.stringRecord = 0x0A; }),
        Spoilt("end record missing", [](StreamParts& p) { p.endRecord = 0x0C; }),
        Spoilt("header id 0", [](StreamParts& p) { p.headerId = 0; }),
        Spoilt("header id 1", [](StreamParts& p) { p.headerId = 1; }),
        Spoilt("major version 2", [](StreamParts& p) { p.major = 2; }),
        Spoilt("minor version 1", [](StreamParts& p) { p.minor = 1; }),
        Spoilt("root id 0", [](StreamParts& p) { p.rootId = p.objectId = 0; }),
        Spoilt("root id -1", [](StreamParts& p) { p.rootId = p.objectId = -1; }),
        Spoilt("root id is not the string", [](StreamParts& p) { p.objectId = 2; }),
        Spoilt("6-byte varint",
               [](StreamParts& p) { p.length = {0x83, 0x80, 0x80, 0x80, 0x80, 0x00}; }),
        Spoilt("varint past INT32_MAX",
               [](StreamParts& p) {
                 // 8 shifted left by 28 is 2 to the 31st, one more than INT32_MAX.
                 p.length = {0x80, 0x80, 0x80, 0x80, 0x08};
               }),
        Spoilt("varint never ends",
               [](StreamParts& p) {
                 // The fifth byte still announces another, so the reader must stop by count and
                 // not run on into the text.
                 p.length = {0x80, 0x80, 0x80, 0x80, 0x80};
               }),
        Spoilt("length beyond data", [](StreamParts& p) { p.length = {0x0A}; }),
        Spoilt("length short of data", [](StreamParts& p) { p.length = {0x02}; }),
        Spoilt("invalid UTF-8", [](StreamParts& p) { p.text = "a\xc3\x28"; }),
        Spoilt("surrogate in text", [](StreamParts& p) { p.text = "\xed\xa0\x80"; })));

TEST(Nrbf, EveryTruncationIsRefused) {
  const Bytes stream = NrbfWriteString("h\xc3\xa9llo");
  // Starts at the empty stream and stops one byte short of the whole. The two-byte letter puts one
  // of the cuts in the middle of a character.
  for (std::size_t size = 0; size < stream.size(); ++size) {
    const std::span<const std::uint8_t> part(stream.data(), size);
    EXPECT_FALSE(NrbfReadString(part).has_value()) << "cut at " << size;
  }
  EXPECT_EQ(NrbfReadString(stream), "h\xc3\xa9llo");
}

TEST(Nrbf, TruncatedInsideALongVarintIsRefused) {
  const Bytes stream = NrbfWriteString(std::string(16384, 'y'));
  // The length starts at offset 22, after 17 header bytes and 5 of the string record. Should the
  // layout change, this stops the test before its cuts land somewhere else.
  ASSERT_EQ(stream[22], 0x80);
  // The length is 80 80 01 at offsets 22 to 24, so the cuts fall before it, after its first and
  // second bytes, and after the whole of it with no text following.
  for (std::size_t size = 22; size <= 25; ++size) {
    EXPECT_FALSE(NrbfReadString(std::span(stream.data(), size)).has_value()) << size;
  }
}

}  // namespace
}  // namespace gp
