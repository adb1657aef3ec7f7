/*
 * Checks PNG decoding from three sides: fixture files of different pixel formats must give exact
 * RGBA values, damaged files must give an error and no texture, and size limits must be judged
 * from the header. The failure tests start from one small valid file, which they cut short, change
 * byte by byte or give another declared size. Row 0 of a texture is the bottom one, so tests that
 * describe a picture as seen from the top turn the rows over.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/render.h"
#include "png_test_files.h"

namespace gp {
namespace {

using testing::PictureFixture;
using testing::ReadBytes;
using testing::WithHeaderSize;

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

std::shared_ptr<Texture> DecodeFixture(const std::string& name) {
  const PngDecodeResult result = DecodePng(ReadBytes(PictureFixture(name)));
  // EXPECT is used because ASSERT cannot return from a function that has a result. After a failure
  // the texture may be null, so callers assert it before use.
  EXPECT_TRUE(result.Ok()) << name << ": " << result.error;
  // A success must have an empty error and a failure must have a text; the two never mix.
  EXPECT_TRUE(result.Ok() == result.error.empty());
  return result.texture;
}

// An 8 x 8 RGBA picture with varied pixels, encoded by our own encoder.
std::vector<std::uint8_t> ValidPng() {
  Texture texture(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The four channels differ in how they vary, so swapped channels or rows would show. The
      // largest values are 210, 210, 49 and 207, so nothing wraps in a byte.
      texture.SetPixel32(
          x, y,
          Rgba8{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 30),
                static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(200 + x)});
    }
  }
  return EncodePng(texture);
}

TEST(PngDecodeTest, SeenTopRowIsTheTextureTopRow) {
  // The file shows red, green on top and blue, white below.
  const auto texture = DecodeFixture("tiny_2x2.png");
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->Width(), 2);
  ASSERT_EQ(texture->Height(), 2);
  EXPECT_EQ(texture->GetPixel32(0, 0), kBlue);
  EXPECT_EQ(texture->GetPixel32(1, 0), kWhite);
  EXPECT_EQ(texture->GetPixel32(0, 1), kRed);
  EXPECT_EQ(texture->GetPixel32(1, 1), kGreen);
  EXPECT_EQ(texture->GetPixelAtUV(0.0f, 0.0f), ToColor(kBlue));
  // A coordinate of exactly 1 must land on the last pixel, not one past it or back at the first.
  EXPECT_EQ(texture->GetPixelAtUV(1.0f, 1.0f), ToColor(kGreen));
  // Filling in the decoded pixels must leave the version at 1, not move it on for each pixel or
  // row.
  EXPECT_EQ(texture->Version(), 1u);
}

TEST(PngDecodeTest, SingleRowPicture) {
  const auto texture = DecodeFixture("row_3x1.png");
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->Width(), 3);
  ASSERT_EQ(texture->Height(), 1);
  EXPECT_EQ(texture->GetPixel32(0, 0), kRed);
  EXPECT_EQ(texture->GetPixel32(1, 0), kGreen);
  EXPECT_EQ(texture->GetPixel32(2, 0), kBlue);
  // With a single row, a v of 1 still has to map to row 0.
  EXPECT_EQ(texture->GetPixelAtUV(1.0f, 1.0f), ToColor(kBlue));
}

TEST(PngDecodeTest, AlphaIsKeptAsStored) {
  const auto texture = DecodeFixture("alpha_2x2.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetPixel32(0, 1), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel32(1, 1), (Rgba8{0, 255, 0, 128}));
  // Colour is not multiplied by alpha: this fully transparent pixel keeps its blue of 255, as the
  // half transparent one keeps its green.
  EXPECT_EQ(texture->GetPixel32(0, 0), (Rgba8{0, 0, 255, 0}));
  EXPECT_EQ(texture->GetPixel32(1, 0), (Rgba8{255, 255, 255, 255}));
}

TEST(PngDecodeTest, PalettePictureWithTransparencyBecomesRgba) {
  // 4-bit palette; seen top row entries 0 1 2 3, bottom row 3 2 1 0; entry 1 has alpha 64.
  const auto texture = DecodeFixture("palette_4x2.png");
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->Width(), 4);
  ASSERT_EQ(texture->Height(), 2);
  // Indexes of 4 bits come two to a byte, so decoding has to split each byte before it looks up
  // the entry and its alpha.
  const Rgba8 entries[] = {
      {10, 20, 30, 255}, {200, 100, 50, 64}, {0, 128, 255, 255}, {255, 255, 0, 255}};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(texture->GetPixel32(x, 1), entries[x]) << x;
    EXPECT_EQ(texture->GetPixel32(x, 0), entries[3 - x]) << x;
  }
}

TEST(PngDecodeTest, SixteenBitGreyIsScaledToBytes) {
  const auto texture = DecodeFixture("grey16_3x1.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetPixel32(0, 0), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel32(1, 0), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(texture->GetPixel32(2, 0), (Rgba8{128, 128, 128, 255}));
}

TEST(PngDecodeTest, GreyWithAlphaBecomesRgba) {
  const auto texture = DecodeFixture("grey_alpha_2x1.png");
  ASSERT_TRUE(texture);
  // The one grey value is copied to red, green and blue, and the alpha is carried over unchanged.
  EXPECT_EQ(texture->GetPixel32(0, 0), (Rgba8{50, 50, 50, 255}));
  EXPECT_EQ(texture->GetPixel32(1, 0), (Rgba8{200, 200, 200, 100}));
}

TEST(PngDecodeTest, InterlacedPictureIsAssembled) {
  // Seen from the top, pixel (x, y) is (20x, 20y, 7).
  const auto texture = DecodeFixture("interlaced_9x9.png");
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->Width(), 9);
  ASSERT_EQ(texture->Height(), 9);
  // PNG interlacing spreads an 8 x 8 pattern over seven passes. A side of 9 goes one past the
  // pattern, so passes with incomplete tiles are covered as well.
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const Rgba8 want{static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), 7,
                       255};
      // The fixture counts rows from the top, so its row 0 is texture row 8 and its row 8 is
      // texture row 0.
      EXPECT_EQ(texture->GetPixel32(x, 8 - y), want) << x << "," << y;
    }
  }
}

struct BadInput {
  std::string label;
  std::vector<std::uint8_t> bytes;
  std::string error_part;  // the error must contain this
};

// The expected text tells which stage must refuse the file: "signature" before anything else is
// read, the picture's size from the header, and "damaged" for what follows the signature.
std::vector<BadInput> BadInputs() {
  const std::vector<std::uint8_t> valid = ValidPng();
  const std::vector<std::uint8_t> signature(valid.begin(), valid.begin() + 8);
  std::vector<BadInput> cases;
  cases.push_back({"empty", {}, "empty"});
  // This generator gives the same sequence on each platform for a given seed, so the noise is
  // repeatable and cannot start with a real signature by chance on some run.
  std::mt19937 random(12345);
  std::vector<std::uint8_t> noise(1000);
  for (auto& byte : noise)
    byte = static_cast<std::uint8_t>(random());
  cases.push_back({"random bytes", noise, "signature"});
  cases.push_back({"signature only", signature, "damaged"});
  std::vector<std::uint8_t> signature_then_noise = signature;
  signature_then_noise.insert(signature_then_noise.end(), noise.begin(), noise.end());
  cases.push_back({"signature then random bytes", signature_then_noise, "damaged"});
  // The signature ends at byte 8 and the header chunk at 33. So 3 cuts the signature, 12 and 20
  // cut the header chunk, 33 leaves nothing after it and 45 stops soon after. Taking 12 bytes off
  // the end removes the whole closing chunk, and taking one off breaks its CRC.
  for (std::size_t cut : {std::size_t{3}, std::size_t{12}, std::size_t{20}, std::size_t{33},
                          std::size_t{45}, valid.size() / 2, valid.size() - 12, valid.size() - 1}) {
    cases.push_back(
        {"truncated at " + std::to_string(cut),
         std::vector<std::uint8_t>(valid.begin(), valid.begin() + static_cast<long>(cut)),
         cut < 8 ? "signature" : "damaged"});
  }
  cases.push_back({"100000 x 100000 header", WithHeaderSize(valid, 100000, 100000),
                   "picture is 100000 x 100000 pixels; the limit is 4096 x 4096"});
  cases.push_back({"10000 x 10000 header", WithHeaderSize(valid, 10000, 10000),
                   "picture is 10000 x 10000 pixels; the limit is 4096 x 4096"});
  // Both sides are the largest 32-bit value. Their product barely fits in 64 bits and the byte
  // count at four bytes a pixel does not, so the sides must be judged before such a product is
  // used. The message must also print them as unsigned numbers, not as -1.
  cases.push_back({"largest possible header", WithHeaderSize(valid, 0xFFFFFFFFu, 0xFFFFFFFFu),
                   "picture is 4294967295 x 4294967295 pixels"});
  // A zero side would slip under upper limits, so it needs a check and a message of its own.
  cases.push_back({"zero width", WithHeaderSize(valid, 0, 8),
                   "picture is 0 x 8 pixels; a picture needs at least one pixel"});
  cases.push_back({"zero height", WithHeaderSize(valid, 8, 0), "needs at least one pixel"});
  // Within the limits but far more pixels than the data holds.
  cases.push_back(
      {"4000 x 4000 header on 8 x 8 data", WithHeaderSize(valid, 4000, 4000), "damaged"});
  std::vector<std::uint8_t> bad_depth = valid;
  // The bit depth is at byte 24: 8 bytes of signature, 4 of length, 4 of type, then 4 each for
  // width and height.
  bad_depth[24] = 3;  // bit depth 3 does not exist
  cases.push_back({"bit depth 3", WithHeaderSize(bad_depth, 8, 8), "damaged"});
  cases.push_back(
      {"fixture with a broken CRC", ReadBytes(PictureFixture("corrupt_crc.png")), "damaged"});
  cases.push_back({"truncated fixture", ReadBytes(PictureFixture("truncated.png")), "damaged"});
  return cases;
}

TEST(PngDecodeTest, BadInputsGiveAnErrorAndNoTexture) {
  for (const BadInput& c : BadInputs()) {
    const PngDecodeResult result = DecodePng(c.bytes);
    EXPECT_FALSE(result.Ok()) << c.label;
    EXPECT_EQ(result.texture, nullptr) << c.label;
    EXPECT_NE(result.error.find(c.error_part), std::string::npos)
        << c.label << ": got \"" << result.error << "\"";
  }
}

TEST(PngDecodeTest, EveryTruncationOfAValidFileFails) {
  const std::vector<std::uint8_t> valid = ValidPng();
  // Shows that the whole file decodes; otherwise the cuts below could fail for some other reason.
  ASSERT_TRUE(DecodePng(valid).Ok());
  // Runs from no bytes at all to one byte short. A file whose pixels are complete but whose
  // closing chunk is cut must fail too.
  for (std::size_t size = 0; size < valid.size(); ++size) {
    const PngDecodeResult result = DecodePng(std::span(valid).first(size));
    EXPECT_FALSE(result.Ok()) << "first " << size << " bytes";
    EXPECT_FALSE(result.error.empty()) << "first " << size << " bytes";
  }
}

TEST(PngDecodeTest, EverySingleByteDamageIsCaught) {
  // Signature, chunk lengths, types and CRCs cover every byte of a file without
  // ancillary chunks, so any one changed byte must be refused.
  const std::vector<std::uint8_t> valid = ValidPng();
  for (std::size_t at = 0; at < valid.size(); ++at) {
    // The first value changes one bit of the byte and the second all eight. A CRC-32 detects any
    // change confined to 32 neighbouring bits, so no single byte can slip past it within the bytes
    // it covers.
    for (std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0xFF}}) {
      std::vector<std::uint8_t> damaged = valid;
      damaged[at] ^= flip;
      const PngDecodeResult result = DecodePng(damaged);
      EXPECT_FALSE(result.Ok()) << "byte " << at << " ^ " << int{flip};
      EXPECT_FALSE(result.error.empty()) << "byte " << at;
    }
  }
}

TEST(PngDecodeTest, LimitsAreAppliedFromTheHeader) {
  const std::vector<std::uint8_t> valid = ValidPng();  // 8 x 8
  struct Case {
    PngLimits limits;
    std::string error;  // empty: accepted
  };
  // The limits are width, height and total pixels, and each is inclusive: 8 x 8 passes with
  // exactly 64 and fails with 63. The sides are judged first, so {0, 0, 0} reports the sides and
  // not the count. A negative limit counts as 0, which refuses any picture.
  const Case cases[] = {
      {{8, 8, 64}, ""},
      {{7, 8, 64}, "picture is 8 x 8 pixels; the limit is 7 x 8"},
      {{8, 7, 64}, "picture is 8 x 8 pixels; the limit is 8 x 7"},
      {{100, 100, 63}, "picture is 8 x 8 pixels (64 pixels); the limit is 63 pixels"},
      {{0, 0, 0}, "picture is 8 x 8 pixels; the limit is 0 x 0"},
      {{-5, 8, 64}, "picture is 8 x 8 pixels; the limit is 0 x 8"},
  };
  for (const Case& c : cases) {
    const PngDecodeResult result = DecodePng(valid, c.limits);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.Ok(), c.error.empty());
  }
}

TEST(PngDecodeTest, DefaultLimitAcceptsTheLargestAllowedHeader) {
  // 4096 x 4096 is allowed, so the refusal comes from the missing pixel data instead.
  const PngDecodeResult at_limit = DecodePng(WithHeaderSize(ValidPng(), 4096, 4096));
  EXPECT_FALSE(at_limit.Ok());
  // A message about the size would mean that the limit itself refused 4096, though it is meant to
  // be inclusive.
  EXPECT_EQ(at_limit.error.find("picture is"), std::string::npos) << at_limit.error;
  // With a height of 1 there are just 4097 pixels, so the width limit alone must refuse this one.
  const PngDecodeResult over = DecodePng(WithHeaderSize(ValidPng(), 4097, 1));
  EXPECT_EQ(over.error, "picture is 4097 x 1 pixels; the limit is 4096 x 4096");
}

}  // namespace
}  // namespace gp
