// The authored pictures that boards are built from.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/render.h"

namespace gp {
namespace {

std::filesystem::path PictureFolder() {
  return std::filesystem::path(GEMPAINT_CONTENT_DIR) / "pictures";
}

TEST(ContentPicturesTest, EveryPictureDecodesWithinTheBoardSizes) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PictureFolder())) {
    // The comparison is case-sensitive, so a file ending in ".PNG" is passed over and not counted.
    if (entry.path().extension() != ".png") continue;
    ++count;
    const std::string name = entry.path().filename().string();
    const PngDecodeResult result = LoadPngFile(entry.path());
    // Stops the test at the first file that does not decode, because the texture is dereferenced
    // next.
    ASSERT_TRUE(result.Ok()) << result.error;
    const Texture& texture = *result.texture;
    EXPECT_GE(texture.Width(), 12) << name;
    EXPECT_LE(texture.Width(), 32) << name;
    EXPECT_GE(texture.Height(), 12) << name;
    EXPECT_LE(texture.Height(), 32) << name;

    std::set<std::uint32_t> colours;
    for (int y = 0; y < texture.Height(); ++y) {
      for (int x = 0; x < texture.Width(); ++x) {
        const Rgba8 p = texture.GetPixel32(x, y);
        EXPECT_EQ(p.a, 255) << name << " is not opaque at " << x << "," << y;
        // Packs a colour into one 24-bit key, so (255, 128, 0) becomes 0xFF8000. Alpha is left
        // out, since it is checked separately just above.
        colours.insert(std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
      }
    }
    EXPECT_GE(colours.size(), 3u) << name;
    EXPECT_LE(colours.size(), 9u) << name;
  }
  // Without this, a folder holding no pictures would pass, as the loop would have nothing to
  // check.
  EXPECT_GE(count, 10);
}

TEST(ContentPicturesTest, NamedPicturesExist) {
  for (const char* name : {"heart", "star", "flower", "cherry", "duck", "mushroom", "rainbow",
                           "cat", "fish", "apple", "diamond", "smiley"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(PictureFolder() / (std::string(name) + ".png")))
        << name;
  }
}

}  // namespace
}  // namespace gp
