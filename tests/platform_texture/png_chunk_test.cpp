// Chunk lengths are checked against the bytes present before libpng reads them, and
// text chunks are skipped unread.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/render.h"
#include "png_test_files.h"

namespace gp {
namespace {

using testing::Crc32;
using testing::PutBigEndian32;

std::vector<std::uint8_t> FourByFour() {
  Texture texture(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x)
      texture.SetPixel32(x, y, Rgba8{static_cast<std::uint8_t>(x * 60), 10, 20, 255});
  }
  return EncodePng(texture);
}

// A whole chunk (length, type, data, CRC) of the given type and data.
std::vector<std::uint8_t> Chunk(const char type[4], const std::string& data) {
  std::vector<std::uint8_t> chunk(12 + data.size());
  PutBigEndian32(chunk, 0, static_cast<std::uint32_t>(data.size()));
  std::copy(type, type + 4, chunk.begin() + 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  PutBigEndian32(chunk, 8 + data.size(), Crc32(chunk.data() + 4, 4 + data.size()));
  return chunk;
}

// The picture with `chunk` placed right after IHDR (which ends at byte 33).
std::vector<std::uint8_t> WithChunkAfterHeader(std::vector<std::uint8_t> png,
                                               const std::vector<std::uint8_t>& chunk) {
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());
  return png;
}

TEST(PngChunkTest, AChunkDeclaringMoreBytesThanPresentIsRefusedUnread) {
  // The 49-byte file of the report: signature, IHDR, then a text chunk that claims
  // 2^31 - 1 bytes and holds eight.
  for (const char* type : {"tEXt", "zTXt", "iTXt", "IDAT"}) {
    std::vector<std::uint8_t> png = FourByFour();
    png.resize(33);
    std::vector<std::uint8_t> header(8, 0);
    PutBigEndian32(header, 0, 0x7FFFFFFFu);
    std::copy(type, type + 4, header.begin() + 4);
    png.insert(png.end(), header.begin(), header.end());
    png.insert(png.end(), 8, 'x');
    ASSERT_EQ(png.size(), 49u);
    const PngDecodeResult result = DecodePng(png);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error, std::string("damaged PNG data: the ") + type +
                                " chunk declares 2147483647 bytes; only 4 are present");
  }
}

TEST(PngChunkTest, LengthsBeyondTheFormatBoundAreRefused) {
  std::vector<std::uint8_t> png = WithChunkAfterHeader(FourByFour(), Chunk("tEXt", "a\0b"));
  PutBigEndian32(png, 33, 0xFFFFFFF0u);
  const PngDecodeResult result = DecodePng(png);
  EXPECT_EQ(result.error, "damaged PNG data: the tEXt chunk declares 4294967280 bytes; only " +
                              std::to_string(png.size() - 33 - 12) + " are present");
}

TEST(PngChunkTest, TextChunksAreSkippedAndThePictureDecodes) {
  const std::vector<std::uint8_t> plain = FourByFour();
  const PngDecodeResult expected = DecodePng(plain);
  ASSERT_TRUE(expected.Ok()) << expected.error;
  // A zTXt chunk whose compressed text is not zlib data at all, and an iTXt that claims
  // compression: neither is looked at.
  std::vector<std::uint8_t> png =
      WithChunkAfterHeader(plain, Chunk("tEXt", std::string("Title\0x", 7)));
  png = WithChunkAfterHeader(png, Chunk("zTXt", std::string("Comment\0\0not zlib", 17)));
  png = WithChunkAfterHeader(png, Chunk("iTXt", std::string("Desc\0\1\0en\0\0garbage", 19)));
  const PngDecodeResult result = DecodePng(png);
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_TRUE(std::equal(result.texture->Pixels().begin(), result.texture->Pixels().end(),
                         expected.texture->Pixels().begin(), expected.texture->Pixels().end()));
}

// A 4 x 1 palette picture of 8-bit indexes with a palette of two colours.
std::vector<std::uint8_t> PalettePicture(const std::vector<std::uint8_t>& indexes) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::string header(13, '\0');
  header[3] = static_cast<char>(indexes.size());             // width
  header[7] = 1;                                             // height
  header[8] = 8;                                             // bit depth
  header[9] = 3;                                             // palette colour type
  const std::string palette("\xFF\x00\x00\x00\x00\xFF", 6);  // red, blue
  std::vector<std::uint8_t> row = {0};                       // filter byte: none
  row.insert(row.end(), indexes.begin(), indexes.end());
  std::vector<std::uint8_t> packed(compressBound(row.size()));
  uLongf packedSize = packed.size();
  EXPECT_EQ(compress(packed.data(), &packedSize, row.data(), row.size()), Z_OK);
  for (const auto& chunk : {Chunk("IHDR", header), Chunk("PLTE", palette),
                            Chunk("IDAT", std::string(packed.begin(), packed.begin() + packedSize)),
                            Chunk("IEND", "")}) {
    png.insert(png.end(), chunk.begin(), chunk.end());
  }
  return png;
}

TEST(PngChunkTest, APaletteIndexPastThePaletteIsRefused) {
  const PngDecodeResult fine = DecodePng(PalettePicture({0, 1, 1, 0}));
  ASSERT_TRUE(fine.Ok()) << fine.error;
  EXPECT_EQ(fine.texture->GetPixel32(1, 0).b, 255);
  const PngDecodeResult past = DecodePng(PalettePicture({0, 1, 2, 0}));
  EXPECT_FALSE(past.Ok());
  EXPECT_NE(past.error.find("palette"), std::string::npos) << past.error;
}

}  // namespace
}  // namespace gp
