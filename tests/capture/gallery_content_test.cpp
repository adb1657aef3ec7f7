#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "capture/gallery_controller.h"
#include "painting/tool_runner.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/pointer_script.h"

namespace gp::testing {
namespace {

const std::filesystem::path kSource = GEMPAINT_SOURCE_DIR;

GameObject* FindUnder(GameObject& object, std::string_view name) {
  if (object.name == name) return &object;
  for (int i = 0; i < object.transform().childCount(); ++i) {
    if (GameObject* found = FindUnder(object.transform().GetChild(i).gameObject(), name))
      return found;
  }
  return nullptr;
}

TEST(GalleryTemplatesTest, TheScriptMakesTheCommittedTemplates) {
  TempDir scratch;
  const ToolRun run = RunShell(
      "python3 '" + (kSource / "tools" / "make_gallery_templates.py").string() + "' --check",
      scratch.path());
  EXPECT_EQ(run.exitCode, 0) << run.err << "run tools/make_gallery_templates.py";
}

// The gallery of the main scene: its pictures listed from the data folder into a grid
// that scrolls when it is longer than the panel.
class MainSceneGalleryTest : public EngineTest {
 protected:
  GameObject* Named(std::string_view name) {
    for (GameObject* root : engine().RootObjects()) {
      if (GameObject* found = FindUnder(*root, name)) return found;
    }
    return nullptr;
  }

  void SavePictures(int count) {
    std::filesystem::create_directories(dataDir() / "Faces");
    for (int i = 0; i < count; ++i) {
      const Texture picture(108, 192, Rgba8{static_cast<std::uint8_t>(40 * i), 120, 200, 255});
      const std::string name = "Image01_0" + std::to_string(i + 1) + "_2025_10_00_00.png";
      ASSERT_TRUE(SavePngFile(dataDir() / "Faces" / name, picture).Ok());
    }
  }

  void LoadMainScene() {
    ObjectFileResult loaded =
        LoadObjectFile(engine(), kSource / "content" / "scenes" / "main.json", false);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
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

TEST_F(MainSceneGalleryTest, AFirstStartShowsTheEmptyText) {
  LoadMainScene();
  GalleryController* gallery = GalleryController::instance.Get();
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->frameHolder.Get(), Named("Gallery Frames"));
  EXPECT_EQ(Named("Gallery Frames")->transform().childCount(), 0);
  EXPECT_TRUE(Named("Gallery Empty Text")->activeSelf());
  EXPECT_TRUE(std::filesystem::is_directory(dataDir() / "Faces"));
}

TEST_F(MainSceneGalleryTest, SavedPicturesFillTheGridAndALongGalleryScrolls) {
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
  pointer.DragTo(middle + Vec2(0, 400), 5);
  pointer.Release();
  EXPECT_NEAR(scroll->scrollPosition(), 270, 0.5f) << "dragged up to the last row";
}

}  // namespace
}  // namespace gp::testing
