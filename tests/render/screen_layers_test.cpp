// The two layers of the screen: the game's frame, which the game reads back, and the
// native overlays composited above it, which are shown and read only as the whole
// screen. Run on the headless display (drawn on demand and every frame) and on a window
// (SDL's offscreen video driver).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "scene_render_fixture.h"

namespace gp::testing {
namespace {

// Checks which overlays show up in the game's own frame and which in the whole screen, pixel by
// pixel and once by comparing saved files. ScreenLayers repeats each test in three display modes:
// its SetUp replaces the display that SceneRenderTest made, and its TearDown closes it while the
// engine still lives. A test adds Squares to a layer, steps the engine, reads one or both pictures
// and looks at the pixel each Square reports as its centre.
const Rgba8 kWhite{255, 255, 255, 255};
const Rgba8 kRed{255, 0, 0, 255};
const Rgba8 kGreen{0, 255, 0, 255};
const Rgba8 kBlue{0, 0, 255, 255};

// A 20 x 20 pixel square of one colour around a point given in fractions of the screen.
class Square final : public OverlayDrawer {
 public:
  Square(Color colour, Vec2 at) : colour_(colour), at_(at) {}
  // Counts the layouts, which shows when the service asks for overlays and when it reuses what it
  // has.
  int built = 0;
  void BuildOverlays(int width, int height, std::vector<OverlayDrawList>& out) override {
    ++built;
    OverlayDrawList& list = out.emplace_back();
    list.view.projection =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    list.view.clear = false;
    auto mesh = std::make_shared<Mesh>(Mesh::Quad());
    // Keeps the mesh alive after this call, since the item refers to it by a bare pointer.
    list.frameMeshes.push_back(mesh);
    DrawItem& item = list.items.emplace_back();
    item.mesh = mesh.get();
    const Vec3 centre(at_.x * static_cast<float>(width), at_.y * static_cast<float>(height), 0);
    item.model = glm::scale(glm::translate(Mat4(1.0f), centre), Vec3(20, 20, 1));
    item.tint = colour_;
  }
  // Uses the size of the picture at hand: (0.25, 0.5) on 96 x 128 gives (24, 64).
  Vec2 Pixel(const Texture& screen) const {
    return {at_.x * static_cast<float>(screen.Width()),
            at_.y * static_cast<float>(screen.Height())};
  }

 private:
  Color colour_;
  Vec2 at_;
};

// The cast drops the fraction: 0.9 x 128 = 115.2 becomes row 115, well inside a square 20 pixels
// high.
Rgba8 At(const Texture& screen, Vec2 pixel) {
  return screen.GetPixel32(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}

// The sizes are compared as well because pictures of different shape, such as 2 x 8 and 4 x 4, can
// hold the same run of pixels.
bool SamePixels(const Texture& a, const Texture& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::ranges::equal(a.Pixels(), b.Pixels());
}

enum class Mode { OnDemand, EveryFrame, Window };

class ScreenLayers : public SceneRenderTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    SceneRenderTest::SetUp();
    if (GetParam() == Mode::Window) {
      OpenOffscreenWindow(kWidth, kHeight);
      return;
    }
    DisplaySettings settings;
    settings.drawEveryFrame = GetParam() == Mode::EveryFrame;
    Configure(settings);
  }
  void TearDown() override {
    // Used in the headless modes too, where it switches the display to None. It needs the engine,
    // so it has to come before the base TearDown.
    CloseOffscreenWindow();
    SceneRenderTest::TearDown();
  }

  // On a screen 96 wide the squares cover columns 14 to 34 and 38 to 58. They do not overlap, so
  // each can be checked at its own centre.
  Square game_{Color{0, 1, 0, 1}, Vec2(0.25f, 0.5f)};
  Square native_{Color{0, 0, 1, 1}, Vec2(0.5f, 0.5f)};
};

TEST_P(ScreenLayers, NativeOverlaysAreOnTheWholeScreenButNeverInTheGamesFrame) {
  AddCamera(1);
  render().AddOverlay(game_, OverlayLayer::Game);
  render().AddOverlay(native_, OverlayLayer::Native);
  engine().Step();
  const auto whole = render().ReadScreen(ScreenContent::WithOverlays);
  const auto own = render().ReadScreen(ScreenContent::GameOnly);
  // The free function that game code calls. It must match the GameOnly picture in each pixel, so
  // overlays of the native layer stay out of it.
  const auto asTheGameReadsIt = ReadScreen();
  ASSERT_EQ(whole->Width(), kWidth);
  ASSERT_EQ(own->Height(), kHeight);
  EXPECT_EQ(At(*whole, native_.Pixel(*whole)), kBlue);
  EXPECT_EQ(At(*whole, game_.Pixel(*whole)), kGreen);
  EXPECT_EQ(At(*own, native_.Pixel(*own)), kWhite);
  EXPECT_EQ(At(*own, game_.Pixel(*own)), kGreen) << "the game's own interface stays in";
  EXPECT_TRUE(SamePixels(*asTheGameReadsIt, *own));
}

TEST_P(ScreenLayers, TheWholeScreenIsComposedOverTheFrameDrawnLast) {
  AddCamera(1);
  MeshRenderer& cube = AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  // Centred on row 115 and 20 high, it stays above the cube, which ends at row 96. The game's
  // frame is therefore white there.
  Square corner{Color{0, 0, 1, 1}, Vec2(0.5f, 0.9f)};
  render().AddOverlay(corner, OverlayLayer::Native);
  engine().Step();
  auto whole = render().ReadScreen(ScreenContent::WithOverlays);
  EXPECT_EQ(CentreOf(*whole), kRed);
  // A whole screen left over from the first frame would still be red at the centre.
  cube.material().color = Color{0, 1, 0, 1};
  engine().Step();
  whole = render().ReadScreen(ScreenContent::WithOverlays);
  EXPECT_EQ(CentreOf(*whole), kGreen);
  EXPECT_EQ(At(*whole, corner.Pixel(*whole)), kBlue);
  EXPECT_EQ(At(*render().ReadScreen(), corner.Pixel(*whole)), kWhite);
}

TEST_P(ScreenLayers, WithoutNativeOverlaysTheWholeScreenIsTheGamesFrame) {
  AddCamera(1);
  AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  render().AddOverlay(game_, OverlayLayer::Game);
  engine().Step();
  const auto whole = render().ReadScreen(ScreenContent::WithOverlays);
  EXPECT_EQ(At(*whole, game_.Pixel(*whole)), kGreen);
  EXPECT_TRUE(SamePixels(*whole, *render().ReadScreen(ScreenContent::GameOnly)));
}

TEST_P(ScreenLayers, NativeOverlaysAreLaidOutOnlyToShowOrReadTheWholeScreen) {
  AddCamera(1);
  render().AddOverlay(native_, OverlayLayer::Native);
  engine().Step();
  render().ReadScreen(ScreenContent::GameOnly);
  // A window showed its frame; offscreen nothing has asked for the whole screen yet.
  const int shown = GetParam() == Mode::Window ? 1 : 0;
  EXPECT_EQ(native_.built, shown);
  render().ReadScreen(ScreenContent::WithOverlays);
  render().ReadScreen(ScreenContent::WithOverlays);
  // The first read lays the overlays out and the second reuses the result. That gives 1 in the
  // headless modes and 2 for the window, which had already laid them out to show its frame.
  EXPECT_EQ(native_.built, shown + 1) << "once for the frame read";
  render().RemoveOverlay(native_);
  engine().Step();
  EXPECT_EQ(CentreOf(*render().ReadScreen(ScreenContent::WithOverlays)), kWhite);
  // Once removed, the overlay is not asked again, even though a new frame is drawn and read whole.
  EXPECT_EQ(native_.built, shown + 1);
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector.
std::vector<char> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(ScreenLayers, SavedScreenIsTheFileOfTheScreenReadBack) {
  // Headless, a height that is not a whole number of read-back bands.
  if (GetParam() != Mode::Window) engine().SetScreenSize(kWidth, 150);
  AddCamera(1);
  AddCube(Vec3(0.3f, -0.4f, 0), MakeMaterial(Color{1, 0, 0, 1}), 0.5f);
  // Near the bottom and off to the right, so that flipped rows or misplaced bands would change the
  // file.
  Square low{Color{1, 0, 1, 1}, Vec2(0.75f, 0.1f)};
  render().AddOverlay(game_, OverlayLayer::Game);
  render().AddOverlay(native_, OverlayLayer::Native);
  render().AddOverlay(low, OverlayLayer::Native);
  engine().Step();
  const TempDir files;
  for (const ScreenContent content : {ScreenContent::WithOverlays, ScreenContent::GameOnly}) {
    const auto saved = render().SaveScreen(content, files.path() / "saved.png");
    // An empty optional means there was no result at all; a save that was tried and failed comes
    // back as a result with an error.
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->Ok()) << saved->error;
    const auto screen = render().ReadScreen(content);
    ASSERT_TRUE(SavePngFile(files.path() / "read.png", *screen).Ok());
    // Equal bytes ask for more than equal pixels: both ways of saving must encode the picture
    // alike.
    EXPECT_EQ(FileBytes(files.path() / "saved.png"), FileBytes(files.path() / "read.png"));
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenLayers,
                         ::testing::Values(Mode::OnDemand, Mode::EveryFrame, Mode::Window),
                         [](const auto& info) {
                           switch (info.param) {
                             case Mode::OnDemand:
                               return "HeadlessOnDemand";
                             case Mode::EveryFrame:
                               return "HeadlessEveryFrame";
                             // Leaves the switch for the return after it, so the lambda returns a
                             // name on each path.
                             case Mode::Window:
                               break;
                           }
                           return "Window";
                         });

}  // namespace
}  // namespace gp::testing
