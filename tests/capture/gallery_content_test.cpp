/*
 * Checks the gallery of the real main scene, from picture files on disk to what a pointer can do
 * with them. A test first writes PNG files into the Faces folder, then loads the scene, and one
 * engine step lists the files as frames, so saving has to come before loading. OpenGallery then
 * makes the panel active, after which taps and drags are aimed at positions worked out from the
 * objects' bounds on the screen. One test outside the fixture runs the template script in its
 * check mode.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "capture/gallery_controller.h"
#include "painting/tool_runner.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/main_scene.h"
#include "support/pointer_script.h"

namespace gp::testing {
namespace {

const std::filesystem::path kSource = GEMPAINT_SOURCE_DIR;

TEST(GalleryTemplatesTest, TheScriptMakesTheCommittedTemplates) {
  TempDir scratch;
  // The quotes keep a source path with spaces in one shell word. The exit code alone decides, and
  // the script's error output goes into the failure message.
  const ToolRun run = RunShell(
      "python3 '" + (kSource / "tools" / "make_gallery_templates.py").string() + "' --check",
      scratch.path());
  EXPECT_EQ(run.exitCode, 0) << run.err << "run tools/make_gallery_templates.py";
}

// The gallery of the main scene: its pictures listed from the data folder into a grid
// that scrolls when it is longer than the panel.
class MainSceneGalleryTest : public EngineTest {
 protected:
  GameObject* Named(std::string_view name) { return FindInScene(engine(), name); }

  // The names end in the picture's number, so for counts up to 9 name order is the order of
  // saving. Red rises by 40 and wraps at 256: i = 7 gives 280, stored as 24, still different from
  // the other seven. It returns void because ASSERT_TRUE leaves the function without a value.
  void SavePictures(int count) {
    std::filesystem::create_directories(dataDir() / "Faces");
    for (int i = 0; i < count; ++i) {
      const Texture picture(108, 192, Rgba8{static_cast<std::uint8_t>(40 * i), 120, 200, 255});
      const std::string name = "Image01_0" + std::to_string(i + 1) + "_2025_10_00_00.png";
      ASSERT_TRUE(SavePngFile(dataDir() / "Faces" / name, picture).Ok());
    }
  }

  void LoadMainScene() {
    // The full name is needed: inside the class the plain name finds this member, which takes no
    // argument and hides the free function.
    ASSERT_TRUE(gp::testing::LoadMainScene(engine()));
    // The pictures are listed by the end of this step; tests count the frames before they call
    // OpenGallery.
    engine().Step();
  }

  // Opens the panel where it opens (its local origin).
  void OpenGallery() {
    GameObject* panel = Named("Gallery");
    panel->SetActive(true);
    panel->transform().SetLocalPosition(Vec3(0));
    engine().Step();
  }
};

// No picture is saved first, so the Faces folder found at the end was made by the start itself.
TEST_F(MainSceneGalleryTest, AFirstStartShowsTheEmptyText) {
  LoadMainScene();
  GalleryController* gallery = GalleryController::instance.Get();
  ASSERT_NE(gallery, nullptr);
  // Ties the controller's holder to the object that the other tests look up by name, so their
  // frame counts are about what the controller filled.
  EXPECT_EQ(gallery->frameHolder.Get(), Named("Gallery Frames"));
  EXPECT_EQ(Named("Gallery Frames")->transform().childCount(), 0);
  EXPECT_TRUE(Named("Gallery Empty Text")->activeSelf());
  EXPECT_TRUE(std::filesystem::is_directory(dataDir() / "Faces"));
}

TEST_F(MainSceneGalleryTest, SavedPicturesFillTheGridAndALongGalleryScrolls) {
  // Eight pictures make rows of 3, 3 and 2, enough to be longer than the view.
  SavePictures(8);
  LoadMainScene();
  Transform& frames = Named("Gallery Frames")->transform();
  ASSERT_EQ(frames.childCount(), 8);
  EXPECT_FALSE(Named("Gallery Empty Text")->activeSelf());
  // The picture of each frame sits at child 0 of child 0, at its native size.
  Image* picture = frames.GetChild(0).GetChild(0).GetChild(0).gameObject().GetComponent<Image>();
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->sprite);
  EXPECT_EQ(picture->GetComponent<RectTransform>()->sizeDelta, Vec2(108, 192));

  OpenGallery();
  // Three rows of 470 with 20 between them and 10 above and below: 1470 in a 1200 view.
  auto* scroll = Named("Gallery View")->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_NEAR(scroll->MaxScroll(), 270, 0.5f);
  const UiRect view = Named("Gallery View")->GetComponent<RectTransform>()->screenRect();
  PointerScript pointer(engine());
  const Vec2 middle = view.center();
  pointer.Press(middle);
  // The drag of 400 is longer than the 270 there is to scroll, so the expected position is the
  // limit and not the length of the drag.
  pointer.DragTo(middle + Vec2(0, 400), 5);
  pointer.Release();
  EXPECT_NEAR(scroll->scrollPosition(), 270, 0.5f) << "dragged up to the last row";
}

// The picture's box in a card on the screen.
UiRect PictureOnScreen(Transform& frames, int frame) {
  GameObject& picture = frames.GetChild(frame).GetChild(0).GetChild(0).gameObject();
  // Screen bounds take in the scale of the parents. The sizeDelta would not do here: it is the
  // picture's native size and differs from file to file, even where the pictures look equally
  // large.
  return ResolvePlacement(picture).ScreenBounds();
}

TEST_F(MainSceneGalleryTest, PicturesOfEveryScreenSizeFillTheSameRoomInTheirCards) {
  std::filesystem::create_directories(dataDir() / "Faces");
  // The three sizes share the shape 9:16, so one room can fit them on both axes. The names put
  // a_small.png at frame 0, the one the others are measured against. The large one is over the
  // thumbnail limit and is held reduced, which must not change the room it fills.
  for (const auto& [name, width, height] : std::vector<std::tuple<const char*, int, int>>{
           {"a_small.png", 540, 960}, {"b_large.png", 1080, 1920}, {"c_tiny.png", 108, 192}}) {
    ASSERT_TRUE(
        SavePngFile(dataDir() / "Faces" / name, Texture(width, height, Rgba8{200, 120, 40, 255}))
            .Ok());
  }
  LoadMainScene();
  OpenGallery();
  Transform& frames = Named("Gallery Frames")->transform();
  ASSERT_EQ(frames.childCount(), 3);
  const UiRect first = PictureOnScreen(frames, 0);
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    const UiRect picture = PictureOnScreen(frames, f);
    const UiRect card = ResolvePlacement(frames.GetChild(f).gameObject()).ScreenBounds();
    EXPECT_NEAR(picture.size().x, first.size().x, 0.5f);
    EXPECT_NEAR(picture.size().y, first.size().y, 0.5f);
    // Equal sizes alone would also pass if the pictures were all tiny, so each must take more than
    // 80% of its card's width and, below, stay inside the card.
    EXPECT_GT(picture.size().x, card.size().x * 0.8f);
    EXPECT_TRUE(picture.min.x >= card.min.x && picture.max.x <= card.max.x &&
                picture.min.y >= card.min.y && picture.max.y <= card.max.y);
  }
}

TEST_F(MainSceneGalleryTest, ATappedFrameOpensItsPictureLargeAndATapClosesIt) {
  std::filesystem::create_directories(dataDir() / "Faces");
  ASSERT_TRUE(SavePngFile(dataDir() / "Faces" / "Image01_01_2025_10_00_00.png",
                          Texture(540, 960, Rgba8{200, 120, 40, 255}))
                  .Ok());
  LoadMainScene();
  OpenGallery();
  GameObject* viewer = Named("Gallery Picture Viewer");
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(viewer->activeSelf());
  Transform& frames = Named("Gallery Frames")->transform();
  ASSERT_EQ(frames.childCount(), 1);
  PointerScript pointer(engine());
  pointer.Click(ResolvePlacement(frames.GetChild(0).gameObject()).ScreenBounds().center());
  ASSERT_TRUE(viewer->activeSelf());
  // The picture read again at its full size, filling most of the screen's height.
  Image* large = Named("Gallery Picture Large")->GetComponent<Image>();
  ASSERT_TRUE(large->sprite);
  // The grid holds this picture reduced by 2, as 270 x 480, since 960 is over the limit of 512. A
  // width of 540 therefore shows that the viewer did not borrow the frame's texture.
  EXPECT_EQ(large->sprite->texture->Width(), 540);
  EXPECT_EQ(large->sprite->texture->Height(), 960);
  EXPECT_TRUE(large->preserveAspect);
  const UiRect shown = ResolvePlacement(large->gameObject()).ScreenBounds();
  EXPECT_GT(shown.size().y, Screen::height() * 0.8f);
  // A tap anywhere, on the picture too, closes it and lets the picture go.
  pointer.Click(shown.center());
  EXPECT_FALSE(viewer->activeSelf());
  EXPECT_FALSE(large->sprite);
  // The frame opens it again.
  pointer.Click(ResolvePlacement(frames.GetChild(0).gameObject()).ScreenBounds().center());
  EXPECT_TRUE(viewer->activeSelf());
}

TEST_F(MainSceneGalleryTest, ADragThatStartsOnAFrameScrollsTheGalleryAndOpensNothing) {
  SavePictures(8);
  LoadMainScene();
  OpenGallery();
  auto* scroll = Named("Gallery View")->GetComponent<ScrollRect>();
  Transform& frames = Named("Gallery Frames")->transform();
  // Frame 4 is the middle one of the second row. The press lands on something that a tap would
  // open, so it is the movement that must turn it into a scroll.
  const Vec2 onFrame = ResolvePlacement(frames.GetChild(4).gameObject()).ScreenBounds().center();
  PointerScript pointer(engine());
  pointer.Press(onFrame);
  pointer.DragTo(onFrame + Vec2(0, 200), 5);
  pointer.Release();
  // A loose lower bound for a drag of 200: what counts is that the gallery moved and the viewer
  // stayed closed.
  EXPECT_GT(scroll->scrollPosition(), 50);
  EXPECT_FALSE(Named("Gallery Picture Viewer")->activeSelf());
}

TEST_F(MainSceneGalleryTest, AFrameWhosePictureFileIsGoneOpensNothingAndSaysWhy) {
  SavePictures(1);
  LoadMainScene();
  OpenGallery();
  // The files go after the listing. The frame keeps its own reduced picture and can still be
  // tapped, but the large view reads the file again and finds nothing.
  std::filesystem::remove_all(dataDir() / "Faces");
  Transform& frames = Named("Gallery Frames")->transform();
  PointerScript pointer(engine());
  pointer.Click(ResolvePlacement(frames.GetChild(0).gameObject()).ScreenBounds().center());
  EXPECT_FALSE(Named("Gallery Picture Viewer")->activeSelf());
  // The name that SavePictures gives its first picture, i = 0. The log must hold the full path,
  // not the file name alone.
  const std::string gone = (dataDir() / "Faces" / "Image01_01_2025_10_00_00.png").string();
  EXPECT_TRUE(log().Contains("File not found: " + gone)) << ::testing::PrintToString(log().Texts());
}

}  // namespace
}  // namespace gp::testing
