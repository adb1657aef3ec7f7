// The renderer service drawing a live scene: cameras, mesh renderers, sprites, labels
// on their layers, overlays, and the screen read back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/layers.h"
#include "scene_render_fixture.h"

namespace gp::testing {
namespace {

// Draws small scenes on a headless 96 x 128 screen and checks the colours that come back. A test
// adds a camera and renderers with the helpers of SceneRenderTest, Frame() steps the engine once
// and reads the screen, and the test compares single pixels or counts those of one colour.
// AddCamera(1) shows 2 units of height in 128 pixels, so a unit is 64 pixels, and many of the
// positions and areas below come from that scale. Unless a test passes another background, the
// camera clears to white.
const Rgba8 kWhite{255, 255, 255, 255};
const Rgba8 kRed{255, 0, 0, 255};
const Rgba8 kBlue{0, 0, 255, 255};

// The three channels add up to 765 for white. Pure red, green or blue gives 255 and is not dark,
// so dark text can be counted on a coloured ground as well.
bool IsDark(Rgba8 p) {
  return p.r + p.g + p.b < 200;
}

using SceneRender = SceneRenderTest;

TEST_F(SceneRender, UnlitTintedCubeShowsItsTintAtTheCentre) {
  AddCamera(1);
  AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  const auto screen = Frame();
  ASSERT_EQ(screen->Width(), kWidth);
  ASSERT_EQ(screen->Height(), kHeight);
  EXPECT_EQ(CentreOf(*screen), kRed);
  // Orthographic size 1: the view is 2 units high, the cube covers the middle half.
  EXPECT_EQ(screen->GetPixel32(kWidth / 2, kHeight / 8), kWhite);
  // The view is 96 / 64 = 1.5 units wide and the cube covers columns 16 to 80, so column 2 is
  // background.
  EXPECT_EQ(screen->GetPixel32(2, kHeight / 2), kWhite);
  // One unit square is 64 x 64 = 4096 pixels. The margin of 128 allows for two rows or columns
  // gained or lost at the edges.
  EXPECT_NEAR(CountPixels(*screen, [](Rgba8 p) { return p == kRed; }), 64 * 64, 2 * 64);
}

TEST_F(SceneRender, LitCubeKeepsTheHueOfItsTint) {
  AddCamera(1);
  AddCube(Vec3(0), MakeMaterial(Color{0, 0.8f, 0, 1}, ShadingModel::Lit));
  const Rgba8 centre = CentreOf(*Frame());
  // The brightness depends on the lighting, so just the hue is checked: clearly green, with next
  // to no red or blue.
  EXPECT_GT(centre.g, 60) << centre;
  EXPECT_LT(centre.r, 20) << centre;
  EXPECT_LT(centre.b, 20) << centre;
}

TEST_F(SceneRender, OwnMaterialTintsOneObjectOnly) {
  AddCamera(2);
  auto shared = MakeMaterial(Color{1, 0, 0, 1});
  AddCube(Vec3(-1, 0, 0), shared);
  MeshRenderer& right = AddCube(Vec3(1, 0, 0), shared);
  // material() gives this renderer a material of its own. Writing through sharedMaterial would
  // turn the left cube blue too.
  right.material().color = Color{0, 0, 1, 1};
  const auto screen = Frame();
  // At size 2 a unit is 32 pixels. The cubes cover 16 to 48 pixels either side of the middle, so
  // 24 lies inside each.
  EXPECT_EQ(screen->GetPixel32(kWidth / 2 - 24, kHeight / 2), kRed);
  EXPECT_EQ(screen->GetPixel32(kWidth / 2 + 24, kHeight / 2), kBlue);
  EXPECT_EQ(shared->color, (Color{1, 0, 0, 1}));
}

// width x height pixels, each the colour `paint` gives its column and row (row 0 at
// the bottom).
std::shared_ptr<Texture> Picture(int width, int height,
                                 const std::function<Rgba8(int, int)>& paint) {
  // Each pixel is overwritten below, so what a new texture holds at first does not matter.
  auto picture = std::make_shared<Texture>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      picture->SetPixel32(x, y, paint(x, y));
  }
  return picture;
}

TEST_F(SceneRender, MaterialTextureIsDrawnOnTheMesh) {
  // At size 0.5 a unit is 128 pixels and the cube's face fills the screen, with 0.75 of its width
  // in view.
  AddCamera(0.5f);
  auto material = MakeMaterial(Color::White());
  // Left half red, right half blue; the cube's front face spans the texture.
  material->mainTexture = Picture(8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; });
  AddCube(Vec3(0), material);
  const auto screen = Frame();
  // Column 12 is 36 pixels left of the middle, or 0.28 units, which falls in texture column 1.
  // Column 84 falls in column 6. Both keep away from the seam at 4, where filtering may mix red
  // and blue.
  EXPECT_EQ(screen->GetPixel32(kWidth / 8, kHeight / 2), kRed);
  EXPECT_EQ(screen->GetPixel32(kWidth * 7 / 8, kHeight / 2), kBlue);
}

TEST_F(SceneRender, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
  AddCamera(1);
  MeshRenderer& cube = AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  cube.gameObject().SetActive(false);
  EXPECT_EQ(CentreOf(*Frame()), kWhite);
  // The object is made active again before the renderer is disabled, so each white frame has a
  // single cause.
  cube.gameObject().SetActive(true);
  cube.SetEnabled(false);
  EXPECT_EQ(CentreOf(*Frame()), kWhite);
  cube.SetEnabled(true);
  EXPECT_EQ(CentreOf(*Frame()), kRed);
  Destroy(cube.gameObject());
  EXPECT_EQ(CentreOf(*Frame()), kWhite);
}

// One row of the mask table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores.
struct LabelCase {
  const char* name;
  std::uint32_t cullingMask;
  bool labelSeen;
};

class NumberLabels : public SceneRenderTest, public ::testing::WithParamInterface<LabelCase> {};

// The label is the one thing to draw on a white background, so any dark pixel comes from it.
TEST_P(NumberLabels, ShowOnlyWhenTheCameraSeesTheWaterLayer) {
  Camera& camera = AddCamera(1);
  camera.cullingMask = GetParam().cullingMask;
  GameObject& number = engine().CreateGameObject("Number");
  // The layer is looked up by name here, while some masks below are built from the constant
  // kWater. The test passes only if both mean the same layer.
  number.SetLayer(LayerMask::NameToLayer("Water"));
  auto& label = number.AddComponent<TextLabel>();
  label.text = "8";
  label.fontSize = 1.2f;
  label.color = Color::Black();
  const auto screen = Frame();
  const int dark = CountPixels(*screen, IsDark);
  if (GetParam().labelSeen) {
    EXPECT_GT(dark, 100);
    // The middle pixel may fall in a gap of the glyph, so a larger count of dark pixels is
    // accepted instead.
    EXPECT_TRUE(IsDark(CentreOf(*screen)) || dark > 200);
  } else {
    EXPECT_EQ(dark, 0);
  }
}

// Three masks hold the Water bit and three do not. AllButWater clears that single bit, which shows
// that the other layers do not let the label through.
INSTANTIATE_TEST_SUITE_P(
    Masks, NumberLabels,
    ::testing::Values(LabelCase{"Everything", LayerMask::kEverything, true},
                      LabelCase{"WaterOnly", 1u << LayerMask::kWater, true},
                      LabelCase{"DefaultAndWater", LayerMask::GetMask({"Default", "Water"}), true},
                      LabelCase{"DefaultOnly", LayerMask::GetMask({"Default"}), false},
                      LabelCase{"AllButWater", LayerMask::kEverything & ~(1u << LayerMask::kWater),
                                false},
                      LabelCase{"Nothing", 0u, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRender, LabelOverAMarkerSpriteStaysReadable) {
  AddCamera(1);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(4, 4, Rgba8{255, 255, 255, 255});
  sprite->pixelsPerUnit = 2;  // 2 x 2 units: the whole view is covered
  GameObject& marker = engine().CreateGameObject("Marker");
  auto& renderer = marker.AddComponent<SpriteRenderer>();
  renderer.sprite = sprite;
  renderer.color = Color{0, 1, 0, 1};
  GameObject& number = marker.CreateChild("Number");
  number.SetLayer(LayerMask::kWater);
  // The camera looks along +Z from z = -10, so a slightly negative z puts the number in front of
  // its marker.
  number.transform().SetLocalPosition(Vec3(0, 0, -0.01f));
  auto& label = number.AddComponent<TextLabel>();
  label.text = "3";
  const auto screen = Frame();
  EXPECT_GT(CountPixels(*screen,
                        [](Rgba8 p) {
                          return p == Rgba8{0, 255, 0, 255};
                        }),
            kWidth * kHeight / 4);
  // The marker's pure green adds up to 255 and is not dark, so the pixels counted belong to the
  // number.
  EXPECT_GT(CountPixels(*screen, IsDark), 50);
}

TEST_F(SceneRender, SpriteRendererDrawsItsSpriteTheRightWayUp) {
  AddCamera(1);
  // Bottom half red | blue, top half green | white.
  auto picture = Picture(8, 8, [](int x, int y) {
    if (y < 4) return x < 4 ? kRed : kBlue;
    return x < 4 ? Rgba8{0, 255, 0, 255} : kWhite;
  });
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = picture;
  sprite->pixelsPerUnit = 8;  // one world unit across
  GameObject& object = engine().CreateGameObject("Sprite");
  object.AddComponent<SpriteRenderer>().sprite = sprite;
  const auto screen = Frame();
  const int cx = kWidth / 2, cy = kHeight / 2, q = 16;  // a quarter unit is 16 pixels
  // Rows count from the bottom in the picture and on the screen alike, so the lower half of the
  // picture is looked for below the centre.
  EXPECT_EQ(screen->GetPixel32(cx - q, cy - q), kRed);
  EXPECT_EQ(screen->GetPixel32(cx + q, cy - q), kBlue);
  EXPECT_EQ(screen->GetPixel32(cx - q, cy + q), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(screen->GetPixel32(cx + q, cy + q), kWhite);
  // The sprite ends 32 pixels above the centre, and this is 48.
  EXPECT_EQ(screen->GetPixel32(cx, cy + 3 * q), kWhite);  // background above it
}

TEST_F(SceneRender, SpriteColourTintsAndPivotMovesIt) {
  AddCamera(1, Color::Black());
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(4, 4, Rgba8{255, 255, 255, 255});
  sprite->pixelsPerUnit = 4;   // 1 unit
  sprite->pivot = Vec2(0, 0);  // the object's origin at the sprite's bottom-left corner
  GameObject& object = engine().CreateGameObject("Sprite");
  auto& renderer = object.AddComponent<SpriteRenderer>();
  renderer.sprite = sprite;
  renderer.color = Color{1, 0.5f, 0, 1};
  const auto screen = Frame();
  const Rgba8 orange{255, 128, 0, 255};
  // Half of 255 is 127.5 and may round either way, hence Near. With the corner as pivot the sprite
  // runs up and right from the centre, so 16 pixels that way is inside it.
  EXPECT_TRUE(Near(screen->GetPixel32(kWidth / 2 + 16, kHeight / 2 + 16), orange));
  // A centred sprite would cover this pixel; black shows that the pivot moved it.
  EXPECT_EQ(screen->GetPixel32(kWidth / 2 - 16, kHeight / 2 - 16), (Rgba8{0, 0, 0, 255}));
}

TEST_F(SceneRender, SpriteShowsOnlyItsRectangleOfTheTexture) {
  // On a white background the count of pixels with r > 128 would not be zero.
  AddCamera(1, Color::Black());
  auto sprite = std::make_shared<Sprite>();
  // Red | blue; the sprite is the blue half only.
  sprite->texture = Picture(16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; });
  // Left, bottom, width and height in texture pixels. The sprite's size comes from this rectangle:
  // 8 pixels at 8 per unit make 1 unit, although the texture is 16 wide.
  sprite->rect = Vec4(8, 0, 8, 8);
  sprite->pixelsPerUnit = 8;
  engine().CreateGameObject("Sprite").AddComponent<SpriteRenderer>().sprite = sprite;
  const auto screen = Frame();
  // One unit square of blue (64 x 64 pixels); filtering may tint the edge next to
  // the red half a little, never more.
  EXPECT_EQ(CountPixels(*screen, [](Rgba8 p) { return p.r > 128; }), 0);
  EXPECT_NEAR(CountPixels(*screen, [](Rgba8 p) { return p.b > 200 && p.g < 50; }), 64 * 64, 2 * 64);
}

TEST_F(SceneRender, CamerasDrawInRisingDepthOrder) {
  const int hidden = LayerMask::kUI;
  // The camera that must draw last is added first, so the order of arrival would fail. It does not
  // clear, or the red of the early camera would be lost.
  Camera& late = AddCamera(1, Color{0, 0, 1, 1}, 5);
  late.cullingMask = 1u << hidden;
  late.clearColor = false;
  Camera& early = AddCamera(1, Color{1, 0, 0, 1}, -1);
  early.cullingMask = LayerMask::GetMask({"Default"});
  MeshRenderer& cube = AddCube(Vec3(0), MakeMaterial(Color{0, 0, 1, 1}), 0.5f);
  cube.gameObject().SetLayer(hidden);
  const auto screen = Frame();
  EXPECT_EQ(screen->GetPixel32(2, 2), kRed);  // the early camera's background
  EXPECT_EQ(CentreOf(*screen), kBlue);        // the late camera's own object
  // -2 is below the other camera's -1, so the blue cube is drawn first and then wiped by the red
  // clear.
  late.depth = -2;                            // now the red clear comes last
  EXPECT_EQ(CentreOf(*Frame()), kRed);
}

TEST_F(SceneRender, WithoutACameraTheScreenIsBlack) {
  AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  const auto screen = Frame();
  // The comparison includes alpha: the screen must be opaque black, not just empty.
  EXPECT_EQ(CountPixels(*screen, [](Rgba8 p) { return p != Rgba8{0, 0, 0, 255}; }), 0);
}

class SquareOverlay final : public OverlayDrawer {
 public:
  Color colour{0, 1, 0, 1};
  int built = 0;
  void BuildOverlays(int width, int height, std::vector<OverlayDrawList>& out) override {
    ++built;
    OverlayDrawList& list = out.emplace_back();
    list.view.view = Mat4(1.0f);
    // Maps 0..width and 0..height onto the screen, so one unit of this view is one pixel.
    list.view.projection =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    // A clear here would wipe the world already drawn beneath.
    list.view.clear = false;
    auto mesh = std::make_shared<Mesh>(Mesh::Quad());
    // The item holds a bare pointer, and the local shared pointer ends with this call. The list
    // keeps the mesh alive until it is drawn.
    list.frameMeshes.push_back(mesh);
    DrawItem& item = list.items.emplace_back();
    item.mesh = mesh.get();
    // A 20 x 20 pixel square at the centre of the screen.
    item.model = glm::scale(glm::translate(Mat4(1.0f), Vec3(width / 2.0f, height / 2.0f, 0)),
                            Vec3(20, 20, 1));
    item.tint = colour;
  }
};

TEST_F(SceneRender, OverlayItemsDrawOverTheWorld) {
  AddCamera(1);
  AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  SquareOverlay overlay;
  render().AddOverlay(overlay);
  render().AddOverlay(overlay);  // once only
  auto screen = Frame();
  // One call, although the overlay was added twice and Frame both steps and reads.
  EXPECT_EQ(overlay.built, 1);
  EXPECT_EQ(CentreOf(*screen), (Rgba8{0, 255, 0, 255}));
  // The square reaches 10 pixels from the centre and the cube 32, so 20 lies between them.
  EXPECT_EQ(screen->GetPixel32(kWidth / 2 + 20, kHeight / 2), kRed);  // the cube round it
  EXPECT_EQ(screen->GetPixel32(2, 2), kWhite);
  render().RemoveOverlay(overlay);
  EXPECT_EQ(CentreOf(*Frame()), kRed);
}

// Reads the screen at the end of the frame in which it changes the cube's tint.
class EndOfFrameReader : public Component {
  GP_COMPONENT(EndOfFrameReader)
 public:
  // Read() uses this without a check, so it must be set before the frame in which Start runs.
  MeshRenderer* cube = nullptr;
  std::shared_ptr<Texture> screen;
  // Stays at -1 if the coroutine does not get past its wait.
  std::int64_t readInFrame = -1;
  void Start() override { StartCoroutine(Read()); }
  Routine Read() {
    cube->material().color = Color{0, 0, 1, 1};
    co_await WaitForEndOfFrame();
    screen = ReadScreen();
    readInFrame = Time::frameCount();
  }
};

class ScreenReadBack : public SceneRenderTest, public ::testing::WithParamInterface<bool> {};

// The parameter is drawEveryFrame. Whether the picture is drawn each frame or when it is asked
// for, a read after the wait must show what changed earlier in the same frame.
TEST_P(ScreenReadBack, AfterWaitForEndOfFrameGivesThisFramesPicture) {
  DisplaySettings settings;
  settings.drawEveryFrame = GetParam();
  Configure(settings);
  AddCamera(1);
  MeshRenderer& cube = AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  // Frames with a red cube come first, so a picture left over from one of them would show red at
  // the centre.
  engine().RunFrames(2);
  auto& reader = engine().CreateGameObject("Reader").AddComponent<EndOfFrameReader>();
  reader.cube = &cube;
  // Taken before Step, this is the number of the frame about to run.
  const std::int64_t frame = engine().frameCount();
  engine().Step();
  ASSERT_NE(reader.screen, nullptr);
  EXPECT_EQ(reader.readInFrame, frame);
  EXPECT_EQ(reader.screen->Width(), kWidth);
  EXPECT_EQ(reader.screen->Height(), kHeight);
  EXPECT_EQ(CentreOf(*reader.screen), kBlue);
  EXPECT_EQ(reader.screen->GetPixel32(0, 0), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenReadBack, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EveryFrame" : "OnDemand"; });

TEST_F(SceneRender, ReadScreenPutsTheBottomRowFirst) {
  AddCamera(1);
  AddCube(Vec3(0, -0.75f, 0), MakeMaterial(Color{1, 0, 0, 1}), 0.5f);  // low on the screen
  const auto screen = Frame();
  // The cube covers y from -1 to -0.5, which is rows 0 to 32. Row 16 is inside it and row 112 is
  // background; an upside-down picture would swap the two.
  EXPECT_EQ(screen->GetPixel32(kWidth / 2, kHeight / 8), kRed);
  EXPECT_EQ(screen->GetPixel32(kWidth / 2, kHeight * 7 / 8), kWhite);
}

TEST_F(SceneRender, ScreenFollowsTheEngineScreenSize) {
  AddCamera(1);
  AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  // The view stays 2 units high, so a unit is now 15 pixels and the cube still covers the centre.
  engine().SetScreenSize(40, 30);
  const auto screen = Frame();
  EXPECT_EQ(screen->Width(), 40);
  EXPECT_EQ(screen->Height(), 30);
  EXPECT_EQ(CentreOf(*screen), kRed);
}

TEST_F(SceneRender, ParticleBurstDrawsColouredSquaresThatFadeAway) {
  AddCamera(3, Color::Black());
  GameObject& object = engine().CreateGameObject("Confetti");
  auto& burst = object.AddComponent<ParticleBurst>();
  burst.colors = {Color{1, 0, 0, 1}};
  burst.count = 40;
  burst.size = 0.3f;
  burst.lifetime = 0.5f;
  // Without gravity a particle at speed 2 goes about 1 unit in its 0.5 seconds and stays in a view
  // that reaches 2.25 units sideways and 3 up and down.
  burst.gravity = Vec3(0);
  burst.spreadAngle = 180;
  burst.speed = 2;
  burst.Play();
  // The low limit for red still counts particles that have begun to fade on the black background.
  auto reddish = [](Rgba8 p) { return p.r > 40 && p.g < 10 && p.b < 10; };
  const int early = CountPixels(*Frame(), reddish);
  EXPECT_GT(early, 50);
  engine().RunFor(0.6);
  EXPECT_FALSE(burst.isPlaying());
  EXPECT_EQ(CountPixels(*render().ReadScreen(), reddish), 0);
}

TEST_F(SceneRender, StatsCountWhatWasDrawn) {
  AddCamera(1);
  AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  AddCube(Vec3(0, 20, 0), MakeMaterial(Color{1, 0, 0, 1}));  // outside the view
  engine().CreateGameObject("Label").AddComponent<TextLabel>().text = "12";
  // Reading the screen matters here as well: a headless display may not draw until it is read, and
  // the counts come from drawing.
  Frame();
  EXPECT_EQ(render().lastFrameStats().cameras, 1);
  // The cube at y = 20 is far above a view that ends at 1, so it is culled and not counted. The
  // label has a count of its own.
  EXPECT_EQ(render().lastFrameStats().items, 1);
  EXPECT_EQ(render().lastFrameStats().texts, 1);
}

}  // namespace
}  // namespace gp::testing
