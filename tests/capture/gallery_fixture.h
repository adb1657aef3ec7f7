#pragma once
// An engine with a small headless screen and a gallery built as the main scene
// authors it: a canvas, the frame holder, the empty-gallery text, a frame template
// whose picture image sits at child 0 of child 0, and the controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "capture/gallery_controller.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace gp::testing {

class GalleryTest : public EngineTest {
 protected:
  static constexpr int kWidth = 48;
  static constexpr int kHeight = 80;

  EngineConfig MakeConfig() override {
    EngineConfig config = EngineTest::MakeConfig();
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    return config;
  }

  std::filesystem::path faces() const { return dataDir() / "Faces"; }

  // The gallery's objects; the controller starts at the next frame.
  GalleryController& MakeGallery(bool textShown = true) {
    GameObject& canvas = engine().CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    holder_ = &canvas.CreateChild("FrameHolder");
    holder_->AddComponent<RectTransform>();
    text_ = &canvas.CreateChild("DisplayText");
    text_->AddComponent<RectTransform>();
    text_->AddComponent<Text>().text = "No pictures yet";
    text_->SetActive(textShown);

    GameObject& frame = engine().CreateTemplate("Frame");
    frame.AddComponent<RectTransform>().sizeDelta = {300, 500};
    frame.AddComponent<Image>();
    GameObject& fit = frame.CreateChild("Fit");
    fit.AddComponent<RectTransform>();
    fit.transform().SetLocalScale(Vec3(0.25f));
    GameObject& picture = fit.CreateChild("Picture");
    picture.AddComponent<RectTransform>();
    picture.AddComponent<Image>();

    GameObject& object = engine().CreateGameObject("Gallery");
    auto& gallery = object.AddComponent<GalleryController>();
    gallery.frame = Ref<GameObject>(&frame);
    gallery.frameHolder = Ref<GameObject>(holder_);
    gallery.DisplayText = Ref<GameObject>(text_);
    gallery.clock = [this] { return now; };
    return gallery;
  }

  GameObject& holder() { return *holder_; }
  GameObject& text() { return *text_; }
  int frames() { return holder_->transform().childCount(); }

  // The picture image of frame i.
  Image* PictureOf(int i) {
    Transform& frame = holder_->transform().GetChild(i);
    return frame.GetChild(0).GetChild(0).gameObject().GetComponent<Image>();
  }

  // A w x h picture of one colour saved into the gallery folder.
  void SavePicture(const std::string& name, int w, int h, Rgba8 colour) {
    std::filesystem::create_directories(faces());
    const Texture picture(w, h, colour);
    ASSERT_TRUE(SavePngFile(faces() / name, picture).Ok());
  }

  LocalDateTime now{2024, 12, 26, 15, 5, 9};

 private:
  GameObject* holder_ = nullptr;
  GameObject* text_ = nullptr;
};

}  // namespace gp::testing
