// Interface drawing seen in pixels, through the headless renderer (Mesa EGL).
#include <gtest/gtest.h>

#include <optional>

#include "platform/render/camera.h"
#include "platform/render/gl/egl_headless_context.h"
#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_service.h"
#include "ui_fixture.h"

namespace gp::testing {
namespace {

// A 216 x 384 screen: the 1080 x 1920 canvas at a fifth of its size.
class UiPixelTest : public UiTest {
 protected:
  EngineConfig MakeConfig() override {
    // Starts from the base configuration, so just the screen size differs: 1080 / 5 = 216 and 1920
    // / 5 = 384.
    EngineConfig config = UiTest::MakeConfig();
    config.screenWidth = 216;
    config.screenHeight = 384;
    return config;
  }

  void SetUp() override {
    UiTest::SetUp();
    canvas_ = &MakeCanvas();
  }

  std::shared_ptr<Texture> Screen() {
    std::shared_ptr<Texture> screen = ReadScreen();
    // An ASSERT cannot be used in a function that returns a value, so a failure here does not stop
    // the test. Callers that need real pixels check Empty() themselves.
    EXPECT_EQ(screen->Width(), 216) << "render tests need a headless GL (Mesa EGL surfaceless)";
    return screen;
  }

  // Pixels of the screen inside [x0, x1) x [y0, y1) (rows from the bottom) that pass.
  template <class Test>
  static int Count(const Texture& t, int x0, int y0, int x1, int y1, Test test) {
    // The upper bounds are excluded, so two regions that meet at an edge, such as x 0..108 and
    // 108..216, count no pixel twice.
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x)
        n += test(t.GetPixel32(x, y)) ? 1 : 0;
    }
    return n;
  }
  // The thresholds leave slack for small colour errors, while a half-blended edge pixel counts as
  // neither red, green nor black. Totals are therefore compared with a tolerance, and exact counts
  // are kept for areas away from edges.
  static bool Red(Rgba8 p) { return p.r > 200 && p.g < 40 && p.b < 40; }
  static bool Green(Rgba8 p) { return p.g > 200 && p.r < 40 && p.b < 40; }
  static bool Black(Rgba8 p) { return p.r < 10 && p.g < 10 && p.b < 10; }

  GameObject* canvas_ = nullptr;
};

TEST_F(UiPixelTest, AHalfFilledImageFillsHalfItsRectangle) {
  // 400 x 200 units at the centre: 80 x 40 pixels, x 68..148, y 172..212.
  GameObject& bar = MakeRect(*canvas_, "Bar", {0, 0}, {400, 200});
  Image& image = bar.AddComponent<Image>();
  image.color = {1, 0, 0, 1};
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Horizontal;
  image.fillAmount = 0.5f;
  engine().Step();
  std::shared_ptr<Texture> screen = Screen();
  ASSERT_FALSE(screen->Empty());
  const int red = Count(*screen, 0, 0, 216, 384, Red);
  // Half of 80 x 40 pixels is 40 x 40 = 1600; the tolerance of 80 is two columns of 40.
  EXPECT_NEAR(red, 40 * 40, 2 * 40);
  // The region stays two pixels inside the red half (x 68..108, y 172..212), so edge pixels cannot
  // disturb the exact count.
  EXPECT_EQ(Count(*screen, 70, 174, 106, 210, Red), 36 * 36);     // the left half is red
  EXPECT_EQ(Count(*screen, 110, 174, 146, 210, Black), 36 * 36);  // the right half is not

  image.fillAmount = 1;
  engine().Step();
  EXPECT_NEAR(Count(*Screen(), 0, 0, 216, 384, Red), 80 * 40, 2 * 80);
  image.fillMethod = FillMethod::Radial360;
  image.fillAmount = 0.25f;
  engine().Step();
  screen = Screen();
  // A quarter of 3200 pixels is 800. With the default origin and direction, that quarter is the
  // lower left one, x 68..108 and y 172..192, checked next with two pixels of margin.
  EXPECT_NEAR(Count(*screen, 0, 0, 216, 384, Red), 80 * 40 / 4, 80);
  EXPECT_EQ(Count(*screen, 70, 174, 106, 190, Red), 36 * 16);  // the lower-left quarter
}

TEST_F(UiPixelTest, APressedButtonShowsItsPressedTint) {
  Button& button = MakeButton(*canvas_, "Play", {0, 0}, {400, 200});
  button.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  // Reads the screen again on each call, so every check sees the current picture.
  auto centre = [&] { return Screen()->GetPixel32(108, 192); };
  engine().Step();
  EXPECT_EQ(centre(), (Rgba8{255, 255, 255, 255}));
  pointer().Press({108, 192});
  const Rgba8 pressed = centre();
  // The white image times a tint of 0.5 gives 127.5 of 255. No Step stands between the press and
  // this read.
  EXPECT_NEAR(pressed.r, 128, 2);
  EXPECT_NEAR(pressed.g, 128, 2);
  pointer().Release();
  EXPECT_EQ(centre(), (Rgba8{255, 255, 255, 255}));
  button.interactable = false;  // disabled: 0.784 grey at half alpha over black
  engine().Step();
  // 0.784 * 0.5 * 255 is about 100.
  EXPECT_NEAR(centre().r, 100, 3);
}

TEST_F(UiPixelTest, TextRendersInItsRunColours) {
  GameObject& label = MakeRect(*canvas_, "Label", {0, 0}, {1000, 300});
  Text& text = label.AddComponent<Text>();
  text.fontSize = 250;  // 50 pixels a line
  text.alignment = TextAnchor::MiddleCenter;
  text.text = "<color=#FF0000>MM</color><color=#00FF00>MM</color>";
  engine().Step();
  const std::shared_ptr<Texture> screen = Screen();
  ASSERT_FALSE(screen->Empty());
  // The line is centred on the screen and its four letters are equally wide, so the colour changes
  // at x = 108. Rows 150..234 are the middle 192 plus and minus 42, more than the 50-pixel line
  // needs.
  const int redLeft = Count(*screen, 0, 150, 108, 234, Red);
  const int greenRight = Count(*screen, 108, 150, 216, 234, Green);
  // A lower limit, not an exact count, because the number of covered pixels depends on the font's
  // glyph shapes.
  EXPECT_GT(redLeft, 150);
  EXPECT_GT(greenRight, 150);
  // Exactly zero: neither colour may spill over the middle into the other run's half.
  EXPECT_EQ(Count(*screen, 108, 150, 216, 234, Red), 0);
  EXPECT_EQ(Count(*screen, 0, 150, 108, 234, Green), 0);
  // Nothing outside the line.
  EXPECT_EQ(Count(*screen, 0, 0, 216, 150, [](Rgba8 p) { return !Black(p); }), 0);
  EXPECT_EQ(Count(*screen, 0, 240, 216, 384, [](Rgba8 p) { return !Black(p); }), 0);
}

TEST_F(UiPixelTest, LaterElementsCoverEarlierOnesTextsIncluded) {
  GameObject& label = MakeRect(*canvas_, "Label", {0, 0}, {1000, 300});
  Text& text = label.AddComponent<Text>();
  text.fontSize = 250;
  text.color = {1, 0, 0, 1};
  text.alignment = TextAnchor::MiddleCenter;
  text.text = "MMMM";
  GameObject& cover = MakeRect(*canvas_, "Cover", {0, 0}, {1080, 1920});
  cover.AddComponent<Image>().color = {0, 1, 0, 1};
  engine().Step();
  std::shared_ptr<Texture> screen = Screen();
  EXPECT_EQ(Count(*screen, 0, 0, 216, 384, Red), 0);
  // The cover is as large as the canvas, so each pixel of the screen must be green, with no text
  // showing through.
  EXPECT_EQ(Count(*screen, 0, 0, 216, 384, Green), 216 * 384);
  cover.transform().SetAsFirstSibling();  // now under the text
  engine().Step();
  screen = Screen();
  // The same four letters in one colour: twice the limit of 150 that the previous test sets for
  // two of them.
  EXPECT_GT(Count(*screen, 0, 0, 216, 384, Red), 300);
}

TEST_F(UiPixelTest, SpritesShowTheirPartOfTheTextureKeepingTheirAspect) {
  // A 64 x 32 texture: the left half red, the right half green.
  auto texture = std::make_shared<Texture>(64, 32, Rgba8{255, 0, 0, 255});
  for (int y = 0; y < 32; ++y) {
    for (int x = 32; x < 64; ++x)
      texture->SetPixel32(x, y, {0, 255, 0, 255});
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  // Given as x, y, width and height in texture pixels: starting at x = 32 leaves out the red half.
  sprite->rect = {32, 0, 32, 32};  // the green square only
  GameObject& icon = MakeRect(*canvas_, "Icon", {0, 0}, {500, 250});
  Image& image = icon.AddComponent<Image>();
  image.sprite = sprite;
  image.preserveAspect = true;  // a 50 x 50 pixel square in the middle of 100 x 50
  engine().Step();
  std::shared_ptr<Texture> screen = Screen();
  EXPECT_NEAR(Count(*screen, 0, 0, 216, 384, Green), 50 * 50, 2 * 50);
  EXPECT_EQ(Count(*screen, 0, 0, 216, 384, Red), 0);
  EXPECT_TRUE(Green(screen->GetPixel32(108, 192)));
  // The icon's rectangle covers x 58..158, but the square just 83..133. Pixel 60 is inside the
  // first and outside the second, so black here shows that the sprite was not stretched.
  EXPECT_TRUE(Black(screen->GetPixel32(60, 192)));
  // The override sprite shows the whole texture instead.
  auto whole = std::make_shared<Sprite>();
  whole->texture = texture;
  // The first sprite stays set, and the override wins over it. The whole texture is 64 x 32, the
  // same 2 to 1 shape as the icon, so it fills x 58..158: red at 70 and green at 146.
  image.overrideSprite = whole;
  engine().Step();
  screen = Screen();
  EXPECT_TRUE(Red(screen->GetPixel32(70, 192)));
  EXPECT_TRUE(Green(screen->GetPixel32(146, 192)));
}

// World sprites and interface sprites share the renderer's texture cache: each must
// still show its own picture.
TEST_F(UiPixelTest, InterfaceAndWorldTexturesDoNotMixUp) {
  GameObject& cameraObject = engine().CreateGameObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetPosition({0, 0, -10});
  Camera& camera = cameraObject.AddComponent<Camera>();
  // Half the view's height is 10 units, so 384 pixels show 20 units, 19.2 pixels each.
  camera.orthographicSize = 10;
  camera.backgroundColor = Color::Black();
  auto spriteOf = [](Rgba8 colour) {
    auto sprite = std::make_shared<Sprite>();
    // Both textures have the same size and differ in colour alone, so showing the wrong one from
    // the cache turns up as a wrong colour.
    sprite->texture = std::make_shared<Texture>(8, 8, colour);
    sprite->pixelsPerUnit = 1;
    return sprite;
  };
  GameObject& world = engine().CreateGameObject("World");
  world.transform().SetPosition({0, 5, 0});  // the upper half of the screen
  world.AddComponent<SpriteRenderer>().sprite = spriteOf({0, 255, 0, 255});
  GameObject& icon = MakeRect(*canvas_, "Icon", {0, -500}, {200, 200});  // lower half
  icon.AddComponent<Image>().sprite = spriteOf({255, 0, 0, 255});
  engine().Step();
  const std::shared_ptr<Texture> screen = Screen();
  // The world sprite's centre is 5 * 19.2 = 96 pixels above the middle, and the icon's is 500 / 5
  // = 100 below it. The sprite is 8 units or about 154 pixels high, and the icon 40 pixels, so the
  // two do not overlap.
  EXPECT_TRUE(Green(screen->GetPixel32(108, 192 + 96)));
  EXPECT_TRUE(Red(screen->GetPixel32(108, 192 - 100)));
}

// The overlay lists drawn straight with the GL renderer, without the render service.
TEST_F(UiPixelTest, OverlayListsDrawWithTheGlRenderer) {
  GameObject& bar = MakeRect(*canvas_, "Bar", {0, 0}, {400, 200});
  Image& image = bar.AddComponent<Image>();
  image.color = {1, 0, 0, 1};
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Vertical;
  image.fillAmount = 0.5f;
  std::vector<OverlayDrawList> lists;
  engine().Service<UiService>().BuildOverlays(216, 384, lists);
  ASSERT_EQ(lists.size(), 1u);
  // An overlay must not wipe what is already drawn beneath it, so the background is cleared by a
  // separate draw below.
  EXPECT_FALSE(lists[0].view.clear);

  // Held in an optional so that it can be created inside the try block and still live after it. It
  // is declared before the framebuffer and the renderer, and so is destroyed after them: their GL
  // objects need the context until the end.
  std::optional<EglHeadlessContext> context;
  try {
    context.emplace(GlApi::DesktopCore33);
  } catch (const std::exception& e) {
    FAIL() << "render tests need a headless GL context: " << e.what();
  }
  Framebuffer target(216, 384);
  target.Bind();
  GlRenderer renderer;
  CameraView clear;
  clear.clearColor = Color::Black();
  // With no items and no texts, this draw leaves nothing but the black background.
  renderer.Draw(clear, {}, {}, 216, 384);
  for (const OverlayDrawList& list : lists)
    renderer.Draw(list.view, list.items, list.texts, 216, 384);
  const std::vector<std::uint8_t> rgba = target.ReadPixels();  // rows top first
  int red = 0;
  int lowerRed = 0;
  for (int y = 0; y < 384; ++y) {
    for (int x = 0; x < 216; ++x) {
      // Four bytes a pixel, row after row. The index is computed as size_t before it is scaled.
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 216 + x) * 4];
      if (p[0] > 200 && p[1] < 40) {
        ++red;
        // Row 0 is the top one, so 383 - y is the height above the bottom. Values below 192 are
        // the lower half of the screen.
        if (383 - y < 192) ++lowerRed;
      }
    }
  }
  EXPECT_NEAR(red, 80 * 20, 2 * 80);
  // The bar spans y 172..212 around the middle at 192, so a fill from the bottom lies wholly in
  // the screen's lower half.
  EXPECT_EQ(lowerRed, red);  // filled from the bottom
}

}  // namespace
}  // namespace gp::testing
