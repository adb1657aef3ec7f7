#include "platform/render/gl/mip_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <vector>

#include "platform/render/gl/egl_headless_context.h"
#include "platform/render/gl/gl_handles.h"
#include "platform/render/gl/gpu_texture_cache.h"

namespace gp::testing {
namespace {

struct Side {
  int width, height;
};

void PrintTo(const Side& side, std::ostream* out) {
  *out << side.width << " x " << side.height;
}

std::vector<std::uint8_t> Noise(Side side, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side.width) * side.height * 4);
  for (auto& byte : rgba)
    byte = static_cast<std::uint8_t>(random());
  return rgba;
}

// Noise in blue and alpha; red 0 and 255 in turn along x, green along y: a mix of 0 and
// 255 shows its weight itself, so any texel whose weight differs by 1/256 differs.
std::vector<std::uint8_t> Stripes(Side side, std::uint32_t seed) {
  std::vector<std::uint8_t> rgba = Noise(side, seed);
  for (int y = 0; y < side.height; ++y) {
    for (int x = 0; x < side.width; ++x) {
      std::uint8_t* texel = &rgba[(static_cast<std::size_t>(y) * side.width + x) * 4];
      texel[0] = x % 2 ? 255 : 0;
      texel[1] = y % 2 ? 255 : 0;
    }
  }
  return rgba;
}

// Every level of the bound texture, level 0 first.
std::vector<std::vector<std::uint8_t>> Levels(Side side) {
  std::vector<std::vector<std::uint8_t>> levels;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int level = 0;; ++level) {
    levels.emplace_back(static_cast<std::size_t>(side.width) * side.height * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    if (side.width == 1 && side.height == 1) return levels;
    side = {std::max(1, side.width / 2), std::max(1, side.height / 2)};
  }
}

// The levels that the GL makes itself from level 0.
std::vector<std::vector<std::uint8_t>> GlLevels(Side side, const std::vector<std::uint8_t>& rgba) {
  gl::Texture texture = gl::MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.Get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side.width, side.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  return Levels(side);
}

// The levels of the texture upload that the renderer uses.
std::vector<std::vector<std::uint8_t>> UploadedLevels(Side side,
                                                      const std::vector<std::uint8_t>& rgba,
                                                      bool again) {
  gl::Texture texture = gl::MakeTexture();
  if (again) gl::UploadRgba(texture.Get(), side.width, side.height, Noise(side, 99).data(), false);
  gl::UploadRgba(texture.Get(), side.width, side.height, rgba.data(), again);
  return Levels(side);
}

class MipLevels : public ::testing::TestWithParam<Side> {
 protected:
  EglHeadlessContext context_;
};

TEST_P(MipLevels, AreBitForBitTheOnesTheGlMakes) {
  const Side side = GetParam();
  const auto rgba = Stripes(side, static_cast<std::uint32_t>(side.width * 7919 + side.height));
  const auto expected = GlLevels(side, rgba);
  for (bool again : {false, true}) {
    const auto uploaded = UploadedLevels(side, rgba, again);
    ASSERT_EQ(uploaded.size(), expected.size());
    for (std::size_t level = 0; level < expected.size(); ++level)
      EXPECT_TRUE(uploaded[level] == expected[level]) << "level " << level << " again " << again;
  }
}

std::vector<Side> TestedSides() {
  // Powers of two, a side of one, long thin ones, others left to the GL; then every
  // checked size.
  std::vector<Side> sides = {{1, 1},      {2, 1},    {1, 8},    {16, 16},  {64, 128},
                             {1024, 512}, {4096, 2}, {2, 4096}, {333, 97}, {64, 320}};
  for (const gl::PictureSize& size : gl::CheckedSizes())
    sides.push_back({size.width, size.height});
  return sides;
}

INSTANTIATE_TEST_SUITE_P(Sides, MipLevels, ::testing::ValuesIn(TestedSides()));

// Every picture of the content is one whose levels are made on the CPU, and so checked
// above.
TEST(MipLevelsOnCpu, AreMadeForEveryPictureOfTheContent) {
  const auto content = std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content";
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::array<unsigned char, 24> head{};
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(head.data()), head.size())) << entry.path();
    const auto word = [&](int at) {
      return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    EXPECT_TRUE(gl::MakesMipLevelsOnCpu(word(16), word(20)))
        << entry.path() << " is " << word(16) << " x " << word(20);
    ++pictures;
  }
  EXPECT_GT(pictures, 20);
}

TEST(MipLevelsOnCpu, AreMadeForPowersOfTwoUpToTheLimitAndForCheckedSizes) {
  EXPECT_TRUE(gl::MakesMipLevelsOnCpu(1, 1));
  EXPECT_TRUE(gl::MakesMipLevelsOnCpu(1024, 16));
  EXPECT_TRUE(gl::MakesMipLevelsOnCpu(gl::kMaxCpuMipSide, 1));
  EXPECT_FALSE(gl::MakesMipLevelsOnCpu(gl::kMaxCpuMipSide * 2, 1));
  EXPECT_TRUE(gl::MakesMipLevelsOnCpu(270, 480));  // a checked size
  EXPECT_FALSE(gl::MakesMipLevelsOnCpu(480, 270));
  EXPECT_FALSE(gl::MakesMipLevelsOnCpu(64, 96));
  EXPECT_FALSE(gl::MakesMipLevelsOnCpu(0, 16));
}

TEST(MipLevelsOnCpu, EachTexelIsTheMeanOfItsRowsMeansRoundedUp) {
  // One 2 x 2 block, rows bottom first: (0, 1) over (2, 255) in the red channel.
  const std::vector<std::uint8_t> block = {0, 9, 0, 0, 1, 9, 0, 0, 2, 9, 0, 0, 255, 9, 0, 0};
  const auto next = gl::MakeNextMipLevel(block, 2, 2);
  ASSERT_EQ(next.size(), 4u);
  EXPECT_EQ(next[0], (1 + 129 + 1) / 2);  // rows 1 and 129, then their mean
  EXPECT_EQ(next[1], 9);
  const auto column =
      gl::MakeNextMipLevel(std::vector<std::uint8_t>(block.begin(), block.begin() + 8), 2, 1);
  EXPECT_EQ(column[0], 1);
}

}  // namespace
}  // namespace gp::testing
