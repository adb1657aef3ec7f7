// Lit and gem shading, blending and textures.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "render_fixture.h"

namespace gp::testing {
namespace {

using RenderShading = RenderTest;

// Renders cubes, gems and textured or see-through quads and judges the result from the pixels.
// Where the exact shade depends on the shading formula, the tests count brightness levels or
// highlight pixels; blending, tint and texture layout are checked against worked colours. The
// upload tests also read LastStats after each Render. They rely on the fixture keeping one
// renderer for the whole test, so that meshes and textures cached by one call are still there in
// the next.
const Color kWhite = Color::White();
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Brightness levels (to the nearest 8) that at least `minimum` pixels share.
std::set<int> BrightnessLevels(const Image& image, const Pixel& background, int minimum) {
  // Maps a brightness step to its number of pixels. The sum of r, g and b is divided by 8 as an
  // integer, so 192 to 199 all fall in step 24.
  std::map<int, int> counts;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Pixel p = image.At(x, y);
      // Background pixels are left out, otherwise the empty area would count as a level of its
      // own.
      if (!p.Near(background)) ++counts[p.Brightness() / 8];
    }
  }
  std::set<int> levels;
  for (auto [level, count] : counts) {
    // Steps held by few pixels are dropped, so stray pixels do not pass for a face or facet.
    if (count >= minimum) levels.insert(level);
  }
  return levels;
}

TEST_F(RenderShading, LitCubeShowsItsFacesInDifferentBrightness) {
  const Mesh cube = Mesh::Cube();
  // Turning about both X and Y brings three faces into view. Each face is flat and the light is
  // directional, so each should give one level.
  const DrawItem item{&cube, Pose(Vec3(0), Vec3(30, 40, 0)), kWhite, {}, Shading::Lit};
  const Image image = Render(Camera(1), std::span(&item, 1));
  const auto levels = BrightnessLevels(image, ToPixel(Color::Black()), 200);
  EXPECT_GE(levels.size(), 3u) << "three faces are in view";
  // The same cube unlit is one flat colour.
  const DrawItem flat{&cube, item.model, kWhite, {}, Shading::Unlit};
  const Image unlit = Render(Camera(1), std::span(&flat, 1));
  EXPECT_EQ(BrightnessLevels(unlit, ToPixel(Color::Black()), 200).size(), 1u);
}

TEST_F(RenderShading, LitFaceTowardTheLightIsBrighterThanOneAway) {
  const Mesh cube = Mesh::Cube();
  DirectionalLight light;
  // The direction is the way the light travels, not where it comes from: +Z runs from the camera
  // toward the cube.
  light.direction = Vec3(0, 0, 1);  // along the view: lights the face the camera sees
  light.ambient = 0.25f;
  Renderer().SetLight(light);
  const DrawItem item{&cube, Mat4(1.0f), kWhite, {}, Shading::Lit};
  const Pixel lit = Render(Camera(1), std::span(&item, 1)).Centre();
  light.direction = Vec3(0, 0, -1);  // from behind the cube
  // The renderer keeps its light between draws, so the changed direction has to be set again
  // before the second picture.
  Renderer().SetLight(light);
  const Pixel dark = Render(Camera(1), std::span(&item, 1)).Centre();
  EXPECT_TRUE(lit.Near({255, 255, 255, 255})) << lit;
  // A face turned away from the light gets the ambient part only: 0.25 * 255 = 63.75, stored as
  // 64.
  EXPECT_TRUE(dark.Near({64, 64, 64, 255})) << dark;
}

TEST_F(RenderShading, MirroredCubeIsNotTurnedInsideOut) {
  const Mesh cube = Mesh::Cube();
  const Vec3 angles(30, 40, 0);
  const DrawItem plain{&cube, Pose(Vec3(0), angles), kWhite, {}, Shading::Lit};
  // A negative scale on one axis reverses the winding of the triangles. Culling that ignored this
  // would drop the near faces and show the far ones from inside.
  const DrawItem mirrored{&cube, Pose(Vec3(0), angles, Vec3(-1, 1, 1)), kWhite, {}, Shading::Lit};
  const Image a = Render(Camera(1), std::span(&plain, 1));
  const Image b = Render(Camera(1), std::span(&mirrored, 1));
  const int covered = a.CountNot(ToPixel(Color::Black()));
  // Pose scales before it rotates, and mirroring a centred cube gives the same cube, so both
  // should cover the same area to within 2 percent.
  EXPECT_NEAR(b.CountNot(ToPixel(Color::Black())), covered, covered / 50);
  // Area alone proves little, since the far faces would fill the same outline; the shades of three
  // faces are looked for as well.
  EXPECT_GE(BrightnessLevels(b, ToPixel(Color::Black()), 200).size(), 3u);
}

// Meant for a pure red gem: its own colour has no green, so green above 150 together with strong
// red means added light. (255, 180, 180) counts, (255, 0, 0) does not.
bool Highlight(const Pixel& p) {
  return p.g > 150 && p.r > 200;
}

TEST_F(RenderShading, GemShowsFacetsAndHighlightsAndKeepsItsColour) {
  for (const Mesh& gem : {Mesh::GemRound(), Mesh::GemSquare(), Mesh::GemHeart()}) {
    // Table toward the camera, as gems sit on a board.
    const DrawItem item{&gem, Pose(Vec3(0), Vec3(0), Vec3(1.6f)), kRed, {}, Shading::Gem};
    const Image image = Render(Camera(1), std::span(&item, 1));
    const Pixel black = ToPixel(Color::Black());
    const int covered = image.CountNot(black);
    // Makes sure the gem really fills a good part of the 16384 pixels, because the share of
    // reddish pixels below is measured against this number.
    EXPECT_GT(covered, 3000);
    // Facets are much smaller than cube faces, so 20 pixels are enough for a level here, against
    // 200 for the cube.
    EXPECT_GE(BrightnessLevels(image, black, 20).size(), 6u) << "facets of many brightnesses";
    const int reddish =
        image.Count([](const Pixel& p) { return p.r > p.g + 30 && p.r > p.b + 30; });
    EXPECT_GT(reddish, covered * 3 / 5) << "a red gem reads as red";
    EXPECT_GT(image.Count(Highlight), 50) << "some facet catches the light";
  }
}

TEST_F(RenderShading, GemHighlightsMoveAsTheGemTurns) {
  const Mesh gem = Mesh::GemRound();
  std::vector<std::vector<bool>> patterns;
  // Only the gem turns; light and camera stay put. A highlight fixed to the gem's colour or
  // outline would hardly change over steps of 8 degrees.
  for (float degrees : {0.0f, 8.0f, 16.0f}) {
    const DrawItem item{
        &gem, Pose(Vec3(0), Vec3(0, degrees, 0), Vec3(1.6f)), kRed, {}, Shading::Gem};
    const Image image = Render(Camera(1), std::span(&item, 1));
    std::vector<bool> pattern;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x)
        pattern.push_back(Highlight(image.At(x, y)));
    }
    patterns.push_back(pattern);
  }
  // Each pattern holds one flag per pixel in the same row order, so two patterns differ as soon as
  // one pixel gains or loses its highlight.
  EXPECT_NE(patterns[0], patterns[1]);
  EXPECT_NE(patterns[1], patterns[2]);
}

TEST_F(RenderShading, TransparentSpriteBlendsOverWhatIsBehind) {
  const Mesh quad = Mesh::Quad();
  // The see-through sprite is listed before the opaque quad behind it, yet has to be blended after
  // it; drawn in list order it would mix with the black background.
  const std::vector<DrawItem> items{DrawItem{&quad,
                                             Pose(Vec3(0, 0, 1), Vec3(0), Vec3(0.5f)),
                                             {1, 0, 0, 0.5f},
                                             {},
                                             Shading::Unlit,
                                             true},
                                    DrawItem{&quad, Pose(Vec3(0, 0, 2)), kBlue}};
  const Image image = Render(Camera(1), items);
  // Half red over full blue is (0.5, 0, 0.5), stored as about 128 in both channels.
  EXPECT_TRUE(image.Centre().Near({128, 0, 128, 255}, 2)) << image.Centre();
  // The sprite spans columns 48 to 79 and the blue quad 32 to 95, so at column 40 blue must be
  // untouched.
  EXPECT_EQ(image.At(40, 64), ToPixel(kBlue));
}

TEST_F(RenderShading, TransparentItemsBlendBackToFrontAndSortOrderComesFirst) {
  const Mesh quad = Mesh::Quad();
  const DrawItem nearRed{&quad, Pose(Vec3(0, 0, 1)), {1, 0, 0, 0.5f}, {}, Shading::Unlit, true};
  const DrawItem farGreen{&quad, Pose(Vec3(0, 0, 2)), {0, 1, 0, 0.5f}, {}, Shading::Unlit, true};
  // Far green first, then near red over it: (0.5, 0.25, 0) over opaque black.
  const Pixel farFirst{128, 64, 0, 255};
  // The two blend orders give different colours, so the same result for both lists shows that
  // depth decides, not the list.
  for (bool nearListedFirst : {true, false}) {
    const std::vector<DrawItem> items =
        nearListedFirst ? std::vector{nearRed, farGreen} : std::vector{farGreen, nearRed};
    const Pixel centre = Render(Camera(1), items).Centre();
    EXPECT_TRUE(centre.Near(farFirst, 2)) << centre << " near listed first: " << nearListedFirst;
  }
  // A higher sort order draws later even when it is farther.
  DrawItem lateGreen = farGreen;
  lateGreen.sortOrder = 1;
  const std::vector<DrawItem> items{nearRed, lateGreen};
  const Pixel centre = Render(Camera(1), items).Centre();
  // Now red goes first and green over it: red is halved again to 0.25 and green stays 0.5, which
  // gives (64, 128, 0).
  EXPECT_TRUE(centre.Near({64, 128, 0, 255}, 2)) << centre;
}

// A 2 x 2 picture, rows bottom first: red, green / blue, white.
const std::uint8_t kQuadrants[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                   0,   0, 255, 255, 255, 255, 255, 255};

TEST_F(RenderShading, TextureRowsRunBottomFirstAndUFollowsX) {
  const Mesh quad = Mesh::Quad();
  const TextureRef picture{7, 1, 2, 2, kQuadrants};
  // Scaled by 2, the quad fills the view and each texel covers 64 x 64 pixels. The points checked
  // lie well away from the borders at column and row 64.
  const DrawItem item{&quad, Pose(Vec3(0), Vec3(0), Vec3(2)), kWhite, picture};
  const Image image = Render(Camera(1), std::span(&item, 1));
  EXPECT_EQ(image.At(16, 112), ToPixel(kRed)) << "bottom left";
  EXPECT_EQ(image.At(112, 112), ToPixel(kGreen)) << "bottom right";
  EXPECT_EQ(image.At(16, 16), ToPixel(kBlue)) << "top left";
  EXPECT_EQ(image.At(112, 16), ToPixel(kWhite)) << "top right";
}

TEST_F(RenderShading, TextureIsUploadedOnceAndAgainWhenItsVersionChanges) {
  const Mesh quad = Mesh::Quad();
  std::vector<std::uint8_t> pixels{0, 255, 0, 255};
  TextureRef picture{42, 1, 1, 1, pixels.data()};
  DrawItem item{&quad, Mat4(1.0f), kWhite, picture};
  EXPECT_EQ(Render(Camera(1), std::span(&item, 1)).Centre(), ToPixel(kGreen));
  EXPECT_EQ(Renderer().LastStats().textureUploads, 1);
  EXPECT_EQ(Render(Camera(1), std::span(&item, 1)).Centre(), ToPixel(kGreen));
  // The counter covers the latest draw only, so 0 means the cached texture was used again.
  EXPECT_EQ(Renderer().LastStats().textureUploads, 0);

  pixels = {0, 0, 255, 255};
  // The item has its own copy of the TextureRef, so the changes go there and not to `picture`. The
  // pointer is taken anew because assigning to a vector may replace its buffer.
  item.texture.rgba = pixels.data();
  // The id stays 42; the new version is what tells the renderer that its cached pixels are out of
  // date.
  item.texture.version = 2;
  EXPECT_EQ(Render(Camera(1), std::span(&item, 1)).Centre(), ToPixel(kBlue));
  EXPECT_EQ(Renderer().LastStats().textureUploads, 1);
  // The new version takes the place of the old texture under the same id instead of adding a
  // second entry.
  EXPECT_EQ(Renderer().CachedTextureCount(), 1u);
}

TEST_F(RenderShading, TintMultipliesTheTexture) {
  const Mesh quad = Mesh::Quad();
  const std::uint8_t grey[] = {128, 128, 128, 255};
  const DrawItem item{&quad, Mat4(1.0f), {1, 0.5f, 0, 1}, TextureRef{3, 1, 1, 1, grey}};
  // Channel by channel, 128 times 1, 0.5 and 0 gives 128, 64 and 0.
  EXPECT_TRUE(Render(Camera(1), std::span(&item, 1)).Centre().Near({128, 64, 0, 255}, 1));
}

TEST_F(RenderShading, TextureBeyondTheGlLimitIsDrawnWhiteWithOneLogLine) {
  LogCapture log;
  Log::SetEcho(false);
  const Mesh quad = Mesh::Quad();
  const std::uint8_t one[] = {0, 0, 0, 255};
  // The pixels are never read: the size is refused first.
  const DrawItem item{&quad, Mat4(1.0f), kRed, TextureRef{9, 1, 1 << 20, 1, one}};
  // White times the red tint is red; the texel given is black and would have made the centre
  // black.
  EXPECT_EQ(Render(Camera(1), std::span(&item, 1)).Centre(), ToPixel(kRed));
  // A second draw of the same item must not log again, or a bad texture would fill the log frame
  // after frame.
  Render(Camera(1), std::span(&item, 1));
  // Echo goes back on before the ASSERT below, which leaves the test on failure and would
  // otherwise keep it off for later tests.
  Log::SetEcho(true);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("texture 9"), std::string::npos) << log.Lines()[0].text;
}

TEST_F(RenderShading, ChangedMeshIsUploadedAgain) {
  Mesh mesh = Mesh::Quad();
  // The item points to the mesh, so the later Set reaches it without a new item. The address stays
  // the same, so a cache that went by address alone would draw the old shape.
  const DrawItem item{&mesh, Mat4(1.0f), kRed};
  Render(Camera(1), std::span(&item, 1));
  EXPECT_EQ(Renderer().LastStats().meshUploads, 1);
  Render(Camera(1), std::span(&item, 1));
  EXPECT_EQ(Renderer().LastStats().meshUploads, 0);
  // The same quad moved into the top right quarter of the view.
  std::vector<Vec3> moved = mesh.Positions();
  for (Vec3& p : moved)
    p += Vec3(0.5f, 0.5f, 0);
  mesh.Set(moved, mesh.Normals(), mesh.Uvs(), mesh.Indices());
  const Image image = Render(Camera(1), std::span(&item, 1));
  EXPECT_EQ(Renderer().LastStats().meshUploads, 1);
  // The moved quad fills columns 64 to 127 and rows 0 to 63. (100, 28) is inside it, while (40,
  // 90) lay in the old place and must now be empty.
  EXPECT_EQ(image.At(100, 28), ToPixel(kRed));
  EXPECT_EQ(image.At(40, 90), ToPixel(Color::Black()));
}

}  // namespace
}  // namespace gp::testing
