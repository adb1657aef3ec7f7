// The authored products of the main scene as the finish sequence shows them: every kind,
// on every keychain holder, is photographed upright with its whole gem art in the
// picture, and spins inside the screen from the photograph on, and below the finish title
// once the finish panel shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/player_controller.h"
#include "flow/product_info.h"
#include "flow/ui_manager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/render/camera.h"
#include "platform/ui.h"
#include "platform/ui/ui_layout.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

const std::filesystem::path kContent = std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content";

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A rectangle on the screen, in pixels (origin bottom-left).
struct ScreenBox {
  Vec2 min{1e9f};
  Vec2 max{-1e9f};
  void Add(Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

Vec2 Project(const Camera& camera, const Vec3& world) {
  const Vec3 p = camera.WorldToScreenPoint(world);
  return {p.x, p.y};
}

// The screen box of every shown mesh under `root`: the corners of each mesh's bounds.
ScreenBox MeshesOnScreen(const Camera& camera, GameObject& root) {
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren(renderers);
  ScreenBox box;
  for (MeshRenderer* renderer : renderers) {
    if (!renderer->enabled() || !renderer->gameObject().activeInHierarchy()) continue;
    const std::shared_ptr<MeshAsset>& asset = renderer->mesh;
    if (!asset || asset->mesh().Empty()) continue;
    const Vec3 lo = asset->mesh().BoundsMin(), hi = asset->mesh().BoundsMax();
    const Transform& t = renderer->transform();
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
      box.Add(Project(camera, t.TransformPoint(corner)));
    }
  }
  return box;
}

// Half the side of a gem art's backing plane, in its own units (17 blocks across).
constexpr float kArtHalf = 8.5f;

// The finish of one product kind, on one keychain holder, played from the placing of the
// gem art on: the main scene's level controller, screen flow and camera, the authored
// product and placing templates, and a catalogue gem art.
class FinishFramingTest : public EngineTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine().SetScreenSize(kWidth, kHeight);
    ObjectFileResult loaded = LoadObjectFile(engine(), kContent / "scenes" / "main.json", false);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    engine().Step();
    player_ = PlayerController::Instance.Get();
    ui_ = UIManager::Instance.Get();
    ASSERT_NE(player_, nullptr);
    ASSERT_NE(ui_, nullptr);
    camera_ = player_->MainCamera->GetComponent<Camera>();
    ASSERT_NE(camera_, nullptr);
  }

  // The camera at the finish view, as the board completion leaves it.
  void FinishView() {
    Transform& t = camera_->transform();
    t.SetLocalPosition(Vec3(-3.2f, 53, 206));
    t.SetLocalEulerAngles(Vec3(180, 0, 180));
    camera_->orthographicSize = 180;
  }

  // Plays the level's end from the placing of the gem art to the start of the finish
  // sequence; returns the time the sequence started.
  double PlayToFinish(int kind, int holder) {
    player_->RandomEndProductDemand = kind;
    GameObject* artTemplate = player_->_GemArtTemplates.at(4).Get();
    GameObject& art = Instantiate(*artTemplate);
    player_->CurrentGemArt = Ref<GameObject>(&art);
    if (kind > 2) FinishView();  // the board is complete before a keychain product comes
    EXPECT_TRUE(player_->InstantiateEndProduct());
    engine().Step();  // the product starts
    info_ = ProductInfo::Instance.Get();
    product_ = player_->CurrentProduct.Get();
    art_ = &art;
    if (kind <= 2) {
      art.transform().SetParent(&info_->MainProduct->transform(), true);
      info_->GemsObjectPlacingArea();
      RunFor(3.5);  // the phone's slide is the longest
      FinishView();
      camera_->orthographicSize = 180;
      ui_->FinishPanelActivation();
      return engine().time();
    }
    info_->randomKeychainPos = holder;
    for (std::size_t k = 0; k < info_->MobilePhoneKeychains.size(); ++k)
      info_->MobilePhoneKeychains[k]->SetActive(static_cast<int>(k) == (holder == 0 ? 0 : 1));
    art.transform().SetParent(
        &info_->MobilePhoneKeychainsGemsHolders.at(static_cast<std::size_t>(holder))->transform(),
        true);
    // The move-in (1 s) and the placing on the keychain (1 s) start the finish.
    const double start = engine().time();
    RunFor(2.0);
    return start + 2.0;
  }

  void RunFor(double seconds) {
    const double from = engine().time();
    while (engine().time() - from < seconds - 1e-9)
      engine().Step();
  }

  void RunUntil(double time) {
    while (engine().time() < time - 1e-9)
      engine().Step();
  }

  // The lowest screen row that the finish title and what shows with it at the top of the
  // finish panel reach.
  float TitleBottom() {
    float bottom = kHeight;
    std::vector<RectTransform*> rects;
    ui_->FinishPanel->GetComponentsInChildren(rects);
    for (RectTransform* rect : rects) {
      const UiRect r = rect->screenRect();
      if (r.center().y > kHeight / 2.0f && r.size().y < kHeight / 2.0f)
        bottom = std::min(bottom, r.min.y);
    }
    return bottom;
  }

  // The screen box that the product covers while the engine runs to `until`, sampled
  // every 1/30 s: 2.4 degrees of the spin apart.
  ScreenBox SpinOnScreen(double until) {
    ScreenBox all;
    while (engine().time() < until - 1e-9) {
      const ScreenBox box = MeshesOnScreen(*camera_, *product_);
      all.Add(box.min);
      all.Add(box.max);
      for (int s = 0; s < 2; ++s)
        engine().Step();
    }
    return all;
  }

  PlayerController* player_ = nullptr;
  UIManager* ui_ = nullptr;
  Camera* camera_ = nullptr;
  ProductInfo* info_ = nullptr;
  GameObject* product_ = nullptr;
  GameObject* art_ = nullptr;
};

TEST_P(FinishFramingTest, ThePhotographHoldsTheWholeGemArtUpright) {
  const auto [kind, holder] = GetParam();
  const double start = PlayToFinish(kind, holder);
  RunUntil(start + 2.5);  // the capture pose is reached at 1 s, photographed at about 3 s
  const Transform& art = art_->transform();
  ScreenBox box;
  for (float x : {-kArtHalf, kArtHalf})
    for (float z : {-kArtHalf, kArtHalf})
      box.Add(Project(*camera_, art.TransformPoint(Vec3(x, 0, z))));
  EXPECT_GE(box.min.x, 0) << "the gem art leaves the photograph on the left";
  EXPECT_LE(box.max.x, kWidth) << "the gem art leaves the photograph on the right";
  EXPECT_GE(box.min.y, 0) << "the gem art leaves the photograph at the bottom";
  EXPECT_LE(box.max.y, kHeight) << "the gem art leaves the photograph at the top";
  // Upright: the picture's top (+Z) shows up the screen and its right (+X) to the right.
  const Vec2 middle = Project(*camera_, art.TransformPoint(Vec3(0)));
  const Vec2 up = Project(*camera_, art.TransformPoint(Vec3(0, 0, kArtHalf))) - middle;
  const Vec2 right = Project(*camera_, art.TransformPoint(Vec3(kArtHalf, 0, 0))) - middle;
  const float tilt = glm::degrees(std::atan2(up.x, up.y));
  EXPECT_LT(std::fabs(tilt), 15) << "the picture's top points " << tilt << " degrees off up";
  EXPECT_GT(right.x, 0) << "the picture shows mirrored";
  // The product around it shows too.
  const ScreenBox whole = MeshesOnScreen(*camera_, *product_);
  EXPECT_GE(whole.min.x, 0);
  EXPECT_LE(whole.max.x, kWidth);
  EXPECT_GE(whole.min.y, 0);
  EXPECT_LE(whole.max.y, kHeight);
}

TEST_P(FinishFramingTest, TheSpinningProductStaysOnTheScreenBelowTheTitle) {
  const auto [kind, holder] = GetParam();
  const double start = PlayToFinish(kind, holder);
  RunUntil(start + 10.05);  // the finish panel opened at 10 s
  ASSERT_TRUE(ui_->FinishPanel->activeSelf());
  const float titleBottom = TitleBottom();
  ASSERT_LT(titleBottom, kHeight) << "no title shows at the top of the finish panel";
  // The move to the display pose (0.5 s), then one whole turn (5 s).
  const ScreenBox all = SpinOnScreen(engine().time() + 5.75);
  EXPECT_GE(all.min.x, 0) << "the product leaves the screen on the left";
  EXPECT_LE(all.max.x, kWidth) << "the product leaves the screen on the right";
  EXPECT_GE(all.min.y, 0) << "the product leaves the screen at the bottom";
  EXPECT_LE(all.max.y, titleBottom) << "the product reaches into the title";
}

TEST_P(FinishFramingTest, TheProductSpinsOnTheScreenBeforeThePanelOpens) {
  const auto [kind, holder] = GetParam();
  const double start = PlayToFinish(kind, holder);
  // From the capture pose (1 s) over the photograph (3 s) and the whole first turn of the
  // spin (5 s to 10 s) to the opening of the finish panel.
  RunUntil(start + 1.05);
  const ScreenBox all = SpinOnScreen(start + 9.95);
  ASSERT_FALSE(ui_->FinishPanel->activeSelf()) << "the finish panel opened early";
  const float margin = 0.02f * kWidth;
  EXPECT_GE(all.min.x, margin) << "the product leaves the screen on the left";
  EXPECT_LE(all.max.x, kWidth - margin) << "the product leaves the screen on the right";
  EXPECT_GE(all.min.y, margin) << "the product leaves the screen at the bottom";
  EXPECT_LE(all.max.y, kHeight - margin) << "the product leaves the screen at the top";
}

std::string KindName(const ::testing::TestParamInfo<std::pair<int, int>>& info) {
  static const char* const kNames[] = {"Phone",         "Bag",         "Book",
                                       "PhoneKeychain", "BagKeychain", "BookKeychain"};
  return std::string(kNames[info.param.first]) + "Holder" + std::to_string(info.param.second);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FinishFramingTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 0},
                                           std::pair{3, 0}, std::pair{3, 1}, std::pair{4, 0},
                                           std::pair{5, 0}),
                         KindName);

}  // namespace
}  // namespace gp::testing
