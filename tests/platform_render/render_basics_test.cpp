// Clearing, coverage, projection size, depth and read-back orientation.
#include <vector>

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace gp::testing {
namespace {

using RenderBasics = RenderTest;

// Draws small scenes of quads and checks single pixels, row widths or pixel counts in the picture
// read back. The RenderBasics tests use the fixture, whose camera sits at z -10 looking along +Z,
// so a smaller z is nearer. At orthographic size 1 the 128-pixel target shows 64 pixels per unit,
// which is where the expected coordinates come from. Successive Render calls in one test share a
// framebuffer, so a later view can be checked against what an earlier one left. The
// RenderFramebuffer tests make their own context and targets.
const Color kBackground{0.2f, 0.4f, 0.6f, 1.0f};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST_F(RenderBasics, ClearFillsEveryPixelWithTheClearColour) {
  const Image image = Render(Camera(1, kBackground), {});
  EXPECT_EQ(image.CountNot(ToPixel(kBackground)), 0);
  // 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153. The tolerance of 1 is tighter than the 2 that
  // CountNot allows.
  EXPECT_TRUE(image.At(0, 0).Near({51, 102, 153, 255}, 1)) << image.At(0, 0);
}

TEST_F(RenderBasics, ViewWithoutClearKeepsWhatWasThere) {
  Render(Camera(1, kBackground), {});
  // The second view carries a red clear colour, so a clear that happened in spite of the flag
  // would turn the whole picture red.
  CameraView second = Camera(1, kRed);
  second.clear = false;
  const Image image = Render(second, {});
  EXPECT_EQ(image.CountNot(ToPixel(kBackground)), 0);
}

TEST_F(RenderBasics, RedUnlitQuadCoversTheCentreAndLeavesTheCorners) {
  const Mesh quad = Mesh::Quad();
  // Orthographic size 1: the view is 2 units high, so a unit quad covers the middle
  // half of the picture, pixels 32..95.
  const DrawItem item{&quad, Mat4(1.0f), kRed, {}, Shading::Unlit};
  const Image image = Render(Camera(1, kBackground), std::span(&item, 1));
  EXPECT_EQ(image.Centre(), ToPixel(kRed));
  for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}}) {
    EXPECT_EQ(image.At(x, y), ToPixel(kBackground)) << x << "," << y;
  }
  // 33 and 94 lie one pixel inside the quad's edges, 30 and 97 two pixels outside, so a small
  // shift or a wrong scale shows up here.
  EXPECT_EQ(image.At(33, 64), ToPixel(kRed));
  EXPECT_EQ(image.At(94, 64), ToPixel(kRed));
  EXPECT_EQ(image.At(30, 64), ToPixel(kBackground));
  EXPECT_EQ(image.At(97, 64), ToPixel(kBackground));
  EXPECT_EQ(image.Count([](const Pixel& p) { return p == Pixel{255, 0, 0, 255}; }), 64 * 64);
}

TEST_F(RenderBasics, ReadPixelsPutsTheTopRowFirst) {
  const Mesh quad = Mesh::Quad();
  // A quad in the upper half of the view only.
  const DrawItem item{&quad, Pose(Vec3(0, 0.5f, 0), Vec3(0), Vec3(4, 1, 1)), kRed};
  const Image image = Render(Camera(1), std::span(&item, 1));
  // The quad spans y 0 to 1 and is wider than the view, so it fills rows 0 to 63. Row 10 is in it
  // and row 117 is not; a flipped read-back would swap the two and fail both checks.
  EXPECT_EQ(image.At(64, 10), ToPixel(kRed));
  EXPECT_EQ(image.At(64, 117), ToPixel(Color::Black()));
}

// Counts the pixels of the middle row whose red is above 128. This gives a width only for
// something red on a background with little red, as with the default black clear.
int CoveredWidth(const Image& image) {
  int covered = 0;
  for (int x = 0; x < image.width; ++x)
    covered += image.At(x, image.height / 2).r > 128;
  return covered;
}

TEST_F(RenderBasics, HalvingTheOrthographicSizeDoublesTheQuadOnScreen) {
  const Mesh quad = Mesh::Quad();
  const DrawItem item{&quad, Mat4(1.0f), kRed};
  struct Case {
    float size;
    int width;
  };
  // Width is 128 / (2 * size): size 4 shows 8 units at 16 pixels each, and size 0.5 shows 1 unit,
  // so the quad fills the row.
  for (const Case& c : {Case{4, 16}, Case{2, 32}, Case{1, 64}, Case{0.5f, 128}}) {
    const Image image = Render(Camera(c.size), std::span(&item, 1));
    EXPECT_EQ(CoveredWidth(image), c.width) << "orthographic size " << c.size;
  }
}

TEST_F(RenderBasics, NonSquareTargetKeepsSquaresSquare) {
  // Replaces the context, target and renderer that SetUp made. Camera() must come after it,
  // because it takes the aspect from the current target.
  Open(200, 100);
  const Mesh quad = Mesh::Quad();
  const DrawItem item{&quad, Mat4(1.0f), kRed};
  const Image image = Render(Camera(1), std::span(&item, 1));
  // 100 pixels high for 2 units: the unit quad is 50 x 50.
  EXPECT_EQ(CoveredWidth(image), 50);
  // The row check above sees only the width; the total of 2500 pixels also fixes the height at 50.
  EXPECT_EQ(image.Count([](const Pixel& p) { return p.r > 128; }), 50 * 50);
}

TEST_F(RenderBasics, TheNearerOfTwoQuadsWinsWhateverTheOrder) {
  const Mesh quad = Mesh::Quad();
  const DrawItem nearRed{&quad, Pose(Vec3(0, 0, 1)), kRed};
  // Shifted by 0.25, blue spans columns 48 to 111 while red spans 32 to 95. They overlap at the
  // centre, and column 100 belongs to blue alone.
  const DrawItem farBlue{&quad, Pose(Vec3(0.25f, 0, 2)), kBlue};
  // Both list orders are tried because plain painting in list order would still get one of them
  // right.
  for (bool nearFirst : {true, false}) {
    const std::vector<DrawItem> items =
        nearFirst ? std::vector{nearRed, farBlue} : std::vector{farBlue, nearRed};
    const Image image = Render(Camera(1), items);
    EXPECT_EQ(image.Centre(), ToPixel(kRed)) << "near first: " << nearFirst;
    // Where only the far quad reaches, it shows.
    EXPECT_EQ(image.At(100, 64), ToPixel(kBlue)) << "near first: " << nearFirst;
  }
}

TEST_F(RenderBasics, EachViewStartsWithItsOwnDepth) {
  const Mesh quad = Mesh::Quad();
  const DrawItem nearRed{&quad, Pose(Vec3(0, 0, 1)), kRed};
  Render(Camera(1), std::span(&nearRed, 1));
  // A second view, drawn over the first, with a quad farther away than the first
  // view's: it must still show.
  CameraView overlay = Camera(1);
  // Only the colour clear is turned off. Red lies 11 units from the camera and blue 60, so if the
  // first view's depth were still in force, blue would be hidden.
  overlay.clear = false;
  const DrawItem farBlue{&quad, Pose(Vec3(0, 0, 50)), kBlue};
  const Image image = Render(overlay, std::span(&farBlue, 1));
  EXPECT_EQ(image.Centre(), ToPixel(kBlue));
}

TEST_F(RenderBasics, ItemsWithoutGeometryAndEmptyTargetsDrawNothing) {
  const Mesh empty;
  // One item has no mesh at all, the other points to a mesh with nothing in it; neither may cost a
  // draw call.
  const std::vector<DrawItem> items{DrawItem{nullptr, Mat4(1.0f), kRed},
                                    DrawItem{&empty, Mat4(1.0f), kRed}};
  const Image image = Render(Camera(1, kBackground), items);
  EXPECT_EQ(image.CountNot(ToPixel(kBackground)), 0);
  EXPECT_EQ(Renderer().LastStats().drawCalls, 0);

  const Mesh quad = Mesh::Quad();
  const DrawItem item{&quad, Mat4(1.0f), kRed};
  // Calls Draw directly, since Render passes the framebuffer's own size, which is not zero.
  Renderer().Draw(Camera(1), std::span(&item, 1), {}, 0, 0);
  EXPECT_EQ(Renderer().LastStats().drawCalls, 0);
}

TEST_F(RenderBasics, PerspectiveCameraShrinksFartherQuads) {
  const Mesh quad = Mesh::Quad();
  CameraView camera = Camera(1);
  camera.projection = PerspectiveLH(60, 1, 0.1f, 100);
  // The camera stays at z -10, so z 0 and z 10 are 10 and 20 units away. Width on screen falls
  // with distance, hence a ratio of 2, with slack because widths are whole pixels.
  const DrawItem atTen{&quad, Pose(Vec3(0, 0, 0)), kRed};
  const DrawItem atTwenty{&quad, Pose(Vec3(0, 0, 10)), kRed};
  const int nearWidth = CoveredWidth(Render(camera, std::span(&atTen, 1)));
  const int farWidth = CoveredWidth(Render(camera, std::span(&atTwenty, 1)));
  EXPECT_GT(nearWidth, 0);
  EXPECT_NEAR(static_cast<double>(nearWidth) / farWidth, 2.0, 0.15);
}

// The headless screen target has no depth buffer: what is drawn later covers what was
// drawn before, nearer or not, as the flat views above the game's frame need; with a
// depth buffer the nearer quad stays.
TEST(RenderFramebuffer, WithoutDepthLaterDrawsCoverNearerOnes) {
  // Declared first so that it is destroyed last: the renderer and framebuffers need a current
  // context while they live.
  EglHeadlessContext context;
  GlRenderer renderer;
  const Mesh quad = Mesh::Quad();
  const DrawItem nearRed{&quad, Pose(Vec3(0, 0, -1)), kRed, {}, Shading::Unlit};
  const DrawItem farBlue{&quad, Pose(Vec3(0, 0, 1)), kBlue, {}, Shading::Unlit};
  for (const bool withDepth : {false, true}) {
    const Framebuffer target(16, 16, withDepth);
    target.Bind();
    CameraView camera = OrthoCamera(1, 1, kBackground);
    renderer.Draw(camera, std::span(&nearRed, 1), {}, 16, 16);
    // The second draw must keep both the colours and the depth of the first. If depth were
    // cleared, blue would cover red even on the target with a depth buffer.
    camera.clear = false;
    camera.clearDepth = false;
    renderer.Draw(camera, std::span(&farBlue, 1), {}, 16, 16);
    const Image image{16, 16, target.ReadPixels()};
    EXPECT_EQ(image.Centre(), ToPixel(withDepth ? kRed : kBlue)) << "depth: " << withDepth;
    EXPECT_EQ(image.At(0, 0), ToPixel(kBackground));
  }
}

TEST(RenderFramebuffer, RefusesAnEmptySize) {
  EglHeadlessContext context;
  EXPECT_THROW(Framebuffer(0, 10), std::invalid_argument);
  EXPECT_THROW(Framebuffer(10, -1), std::invalid_argument);
  // This size is not empty but far too wide: 1 << 20 is 1,048,576 pixels.
  EXPECT_THROW(Framebuffer(1 << 20, 4), std::invalid_argument);
}

}  // namespace
}  // namespace gp::testing
