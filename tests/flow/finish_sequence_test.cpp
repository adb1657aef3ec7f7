/*
 * Runs the finish sequence of a level on a small hand-made scene and checks what has happened at
 * chosen times. FinishPanelActivation on the UIManager starts it; from there the product turns to
 * its capture pose, is photographed, enters the gallery, spins under its effects and moves to its
 * display pose as the panel opens. Begin sets the product kind and keychain position first and
 * then notes the start time, from which RunUntil counts. The product, panel and title are shared
 * by all steps, so a test that plays several sequences has to end one before it begins the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "capture/gallery_fixture.h"
#include "flow/player_controller.h"
#include "flow/product_info.h"
#include "flow/ui_manager.h"
#include "platform/render/camera.h"
#include "platform/tween.h"

namespace gp::testing {
namespace {

// How far apart two rotations are, in degrees.
float DegreesBetween(const Quat& a, const Quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
  // keeps rounding from pushing acos out of its domain. The dot product is the cosine of half the
  // angle: 0.9397 gives 20 degrees, doubled to 40.
  const float dot = std::min(1.0f, std::fabs(glm::dot(a, b)));
  return glm::degrees(2 * std::acos(dot));
}

// The turn about the vertical axis, in degrees (-180 to 180).
float Yaw(const Transform& t) {
  // A turn by a about the vertical takes the X axis to (cos a, 0, -sin a), so negating z recovers
  // the sign: at 90 degrees the axis is (0, 0, -1) and atan2(1, 0) gives 90.
  const Vec3 x = t.localRotation() * Vec3(1, 0, 0);
  return glm::degrees(std::atan2(-x.z, x.x));
}

// A level at its finish: a product with its MainProduct, the level controller, the
// screen flow with its finish panel and titles, and the gallery, drawn headless.
class FinishSequenceTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    RenderService& render = RenderService::Configure(engine(), DisplaySettings{});
    ASSERT_TRUE(render.OpenDisplay()) << "the capture needs a headless GL (Mesa EGL)";
    GameObject& camera = engine().CreateGameObject("Camera");
    camera.transform().SetPosition(Vec3(0, 0, -10));
    camera.AddComponent<Camera>().backgroundColor = {0.2f, 0.6f, 0.9f, 1};
    MakeGallery();

    sparkle_ = &engine().CreateTemplate("Sparkle");
    confetti_ = &engine().CreateTemplate("Confetti");
    GameObject& level = engine().CreateGameObject("PlayerController");
    player_ = &level.AddComponent<PlayerController>();

    product_ = &engine().CreateGameObject("Product");
    product_->transform().SetLocalPosition(Vec3(1, 2, 3));
    main_ = &product_->CreateChild("MainProduct");
    info_ = &product_->AddComponent<ProductInfo>();
    info_->MainProduct = Ref<GameObject>(main_);
    // The capture pose, with values unlike the starting pose, so that a step that was skipped
    // shows.
    info_->_ProductMoveForSS = Vec3(0, 5, -2);
    info_->_ProductRotateForSS = Vec3(10, 40, 0);

    GameObject& canvas = engine().CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    panel_ = &canvas.CreateChild("FinishPanel");
    panel_->SetActive(false);
    GameObject& title = canvas.CreateChild("FinalTextImage");
    title.AddComponent<RectTransform>();
    title_ = &title.AddComponent<Image>();
    GameObject& flow = engine().CreateGameObject("UIManager");
    ui_ = &flow.AddComponent<UIManager>();
    ui_->FinishPanel = Ref<GameObject>(panel_);
    ui_->FinalTextImage = Ref<Image>(title_);
    // Each title has its own width, so the size check in the timeline test can tell whether the
    // image was fitted to the sprite that was drawn.
    for (int width : {30, 40, 50}) {
      auto sprite = std::make_shared<Sprite>();
      sprite->texture = std::make_shared<Texture>(width, 10);
      ui_->FinalSprites.push_back(sprite);
    }
    engine().Step();  // every start hook runs (the gallery lists its empty folder)
    player_->CurrentProduct = Ref<GameObject>(product_);
    player_->EndSparkle = Ref<GameObject>(sparkle_);
    player_->Confetti = Ref<GameObject>(confetti_);
  }

  void Begin(int kind, int keychainPosition = 0) {
    player_->RandomEndProductDemand = kind;
    info_->randomKeychainPos = keychainPosition;
    ui_->FinishPanelActivation();
    start_ = engine().time();
  }

  // Runs until this much time has passed since Begin.
  void RunUntil(double seconds) {
    // The time is absolute since Begin, not a further wait: a time already past runs nothing. The
    // last step may overshoot slightly, so the checks keep a margin around each event.
    while (engine().time() - start_ < seconds)
      engine().Step();
  }

  bool HasChild(GameObject& parent, const std::string& name) {
    for (int i = 0; i < parent.transform().childCount(); ++i) {
      // Matches the start of the name, so a copy whose name goes on after the template's is found
      // as well. Looks at direct children only, which tells an effect under MainProduct from one
      // under the product.
      if (parent.transform().GetChild(i).gameObject().name.starts_with(name)) return true;
    }
    return false;
  }

  bool PictureSaved() { return std::filesystem::exists(faces() / "Image12_26_2024_15_05_09.png"); }

  PlayerController* player_ = nullptr;
  ProductInfo* info_ = nullptr;
  UIManager* ui_ = nullptr;
  GameObject* product_ = nullptr;
  GameObject* main_ = nullptr;
  GameObject* panel_ = nullptr;
  GameObject* sparkle_ = nullptr;
  GameObject* confetti_ = nullptr;
  Image* title_ = nullptr;
  double start_ = 0;
};

TEST_F(FinishSequenceTest, TheTimelineFromCapturePoseToSettledDisplayPose) {
  Begin(0);
  RunUntil(0.5);
  EXPECT_NEAR(main_->transform().localPosition().y, 2.5f, 0.15f) << "half-way to the capture pose";
  RunUntil(1.05);
  EXPECT_EQ(main_->transform().localPosition(), Vec3(0, 5, -2));
  // Kind 0 is photographed unturned: the stored capture rotation of (10, 40, 0) must not be
  // applied to it.
  EXPECT_LT(DegreesBetween(main_->transform().localRotation(), Quat(1, 0, 0, 0)), 0.01f);

  RunUntil(2.9);
  EXPECT_FALSE(PictureSaved());
  RunUntil(3.1);
  EXPECT_TRUE(PictureSaved()) << "photographed about 3 s in";
  RunUntil(3.9);
  EXPECT_EQ(frames(), 0);
  RunUntil(4.2);
  EXPECT_EQ(frames(), 1) << "in the gallery a second after the photograph";

  RunUntil(4.9);
  EXPECT_FALSE(HasChild(*main_, "Sparkle"));
  EXPECT_EQ(Yaw(main_->transform()), 0);
  RunUntil(5.1);
  EXPECT_TRUE(HasChild(*main_, "Sparkle")) << "the sparkle under MainProduct";
  EXPECT_TRUE(HasChild(*product_, "Confetti")) << "the confetti under the product";
  RunUntil(6);
  const float at6 = Yaw(main_->transform());
  RunUntil(6.5);
  const float at65 = Yaw(main_->transform());
  // The remainder undoes the wrap at 180 degrees: from 170 to -154 the plain difference is -324,
  // which becomes 36. Half a second at 72 degrees a second is 36, and the tolerance of 1.5 degrees
  // allows about 0.02 s of step error.
  EXPECT_NEAR(std::remainder(at65 - at6, 360.0f), 36, 1.5f) << "72 degrees a second";

  RunUntil(9.9);
  EXPECT_FALSE(panel_->activeSelf());
  RunUntil(10.1);
  EXPECT_TRUE(panel_->activeSelf()) << "the finish panel at 10 s";
  ASSERT_TRUE(title_->sprite);
  // Which title is shown is not fixed, so the test asks only that it is one of the list.
  EXPECT_NE(std::find(ui_->FinalSprites.begin(), ui_->FinalSprites.end(), title_->sprite),
            ui_->FinalSprites.end());
  EXPECT_EQ(title_->GetComponent<RectTransform>()->sizeDelta.x, title_->sprite->texture->Width());
  // The panel is open but the half-second move to the display pose is still under way.
  EXPECT_NE(product_->transform().localPosition(), Vec3(0, -4.8f, 22));
  RunUntil(10.6);
  EXPECT_EQ(product_->transform().localPosition(), Vec3(0, -4.8f, 22)) << "settled at 10.5 s";
  EXPECT_EQ(product_->transform().localScale(), Vec3(1));

  const float at106 = Yaw(main_->transform());
  RunUntil(11.1);
  EXPECT_NEAR(std::remainder(Yaw(main_->transform()) - at106, 360.0f), 36, 1.5f)
      << "the spin goes on with the panel open";
}

TEST_F(FinishSequenceTest, TheTurnAndDisplayPosePerProductKind) {
  // For each kind, the product's yaw at the capture pose, then its position and scale once settled
  // at the display pose.
  const struct {
    int kind;
    float yaw;
    Vec3 position;
    Vec3 scale;
  } cases[] = {
      {0, 0, {0, -4.8f, 22}, Vec3(1)},        {1, 180, {0, 11, 0}, Vec3(1.5f)},
      {2, 0, {0, 28.5f, 19}, Vec3(1.2f)},     {3, 0, {0, 27.2f, 22}, Vec3(1)},
      {4, -123.924f, {0, 11, 0}, Vec3(1.5f)}, {5, -137.789f, {0, 28.5f, 19}, Vec3(1.2f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    // The previous kind leaves the product turned, moved and scaled, so each case starts again
    // from one known pose.
    product_->transform().SetLocalPosition(Vec3(1, 2, 3));
    product_->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    product_->transform().SetLocalScale(Vec3(1));
    Begin(c.kind);
    RunUntil(1.05);
    EXPECT_LT(DegreesBetween(product_->transform().localRotation(), EulerToQuat({0, c.yaw, 0})),
              0.05f);
    // Kind 5 is also moved for the photograph, to a fixed place: x is 33, not 1 + 33 from the
    // starting position.
    if (c.kind == 5) {
      EXPECT_EQ(product_->transform().localPosition(), Vec3(33, 0, 0));
    }
    RunUntil(10.6);
    EXPECT_EQ(product_->transform().localPosition(), c.position);
    EXPECT_EQ(product_->transform().localScale(), c.scale);
    // The spin of MainProduct goes on after the product has settled and would otherwise run into
    // the next kind's capture move.
    Tweens::Kill(*main_);
    RunUntil(12);
  }
}

TEST_F(FinishSequenceTest, ThePhoneKeychainCapturePoseFollowsTheKeychainPosition) {
  for (int position : {0, 1}) {
    SCOPED_TRACE("keychain position " + std::to_string(position));
    // A starting yaw that matches neither expected pose, so a rotation that was never applied
    // cannot pass.
    main_->transform().SetLocalRotation(EulerToQuat({0, 77, 0}));
    Begin(3, position);
    RunUntil(1.05);
    // Position 0 is photographed unturned, position 1 with the capture rotation stored in SetUp.
    const Quat expected = position == 0 ? Quat(1, 0, 0, 0) : EulerToQuat({10, 40, 0});
    EXPECT_LT(DegreesBetween(main_->transform().localRotation(), expected), 0.05f);
    RunUntil(1.5);
    Tweens::Kill(*main_);
    // Killing tweens does not end the routine itself, so it is run past its last step at 10 s
    // before the next Begin. The second kill then stops the spin that it started at 5 s.
    RunUntil(11);
    Tweens::Kill(*main_);
  }
}

TEST_F(FinishSequenceTest, NoTitlesEndTheRoutineBeforeThePanelOpens) {
  ui_->FinalSprites.clear();
  Begin(0);
  RunUntil(10.5);
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_TRUE(log().Contains("TakeSS: FinalSprites is empty; the finish panel stays closed"));
  // The empty list matters only when the panel is due at 10 s; the sparkle comes at 5 s.
  EXPECT_TRUE(HasChild(*main_, "Sparkle")) << "the steps before it took effect";
}

TEST_F(FinishSequenceTest, ASceneGoneBeforeTheEndStopsTheRoutine) {
  Begin(1);
  // Between the gallery entry at about 4 s and the sparkle at 5 s. Running on to 11 s passes the
  // times of both the sparkle and the panel, so neither is merely late.
  RunUntil(4.5);
  Destroy(ui_->gameObject());
  RunUntil(11);
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_FALSE(HasChild(*main_, "Sparkle"));
}

TEST_F(FinishSequenceTest, TheCompletionReachesTheSequenceByName) {
  OperationList operations;
  ui_->Operations(operations);
  ASSERT_NE(operations.Find("FinishPanelActivation"), nullptr);
}

}  // namespace
}  // namespace gp::testing
