// The game's captures leave out the test ad network's views, as a phone's capture of
// the game's surface leaves out the native ad views above it, while the whole screen
// (what the player sees) still shows them and they still take taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/screen_shot_manager.h"
#include "gallery_fixture.h"
#include "platform/ads/test_ad_network.h"
#include "platform/ads_sdk.h"
#include "platform/render/camera.h"
#include "support/pointer_script.h"

namespace gp::testing {
namespace {

const Color kScene{0.2f, 0.6f, 0.3f, 1};
const Color kBadge{0.9f, 0.2f, 0.7f, 1};
// The test ad network's colours: its banner and its full-screen creative.
const Color kAdBanner{0.16f, 0.45f, 0.86f, 1};
const Color kAdCard{0.98f, 0.96f, 0.9f, 1};

Rgba8 Of(Color c) {
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
  return {channel(c.r), channel(c.g), channel(c.b), 255};
}

bool Near(Rgba8 a, Rgba8 b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

Rgba8 At(const Texture& picture, Vec2 pixel) {
  return picture.GetPixel32(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}

bool SamePixels(const Texture& a, const Texture& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::ranges::equal(a.Pixels(), b.Pixels());
}

class CaptureWithAdsTest : public GalleryTest {
 protected:
  EngineConfig MakeConfig() override {
    EngineConfig config = GalleryTest::MakeConfig();
    config.screenWidth = 180;  // half a dp per pixel for the ad views
    config.screenHeight = 320;
    return config;
  }

  void SetUp() override {
    GalleryTest::SetUp();
    RenderService& render = RenderService::Configure(engine(), DisplaySettings{});
    ASSERT_TRUE(render.OpenDisplay()) << "capture tests need a headless GL (Mesa EGL)";
    GameObject& camera = engine().CreateGameObject("Camera");
    camera.transform().SetPosition(Vec3(0, 0, -10));
    camera.AddComponent<Camera>().backgroundColor = kScene;
    // A badge of the game's own interface in the top-left corner: captures keep it.
    GameObject& canvas = engine().CreateGameObject("Game Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& badge = canvas.CreateChild("Badge");
    badge.AddComponent<RectTransform>().Set(Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(240, 240));
    badge.AddComponent<Image>().color = kBadge;
    ads::TestAdNetwork::Of(engine()).settings().latencySeconds = 0.1;
    screenShots_ = &engine().CreateGameObject("ScreenShots").AddComponent<ScreenShotManager>();
    gallery_ = &MakeGallery(false);  // no empty-gallery text over the scene
    engine().Step();
  }

  ads::TestAdNetwork& network() { return ads::TestAdNetwork::Of(engine()); }

  // A banner at the bottom and an interstitial over everything, both on screen.
  void ShowBannerAndInterstitial() {
    banner_ = std::make_shared<ads::BannerView>("banner-unit", ads::AdSize::Banner(),
                                                ads::AdPosition::Bottom);
    banner_->LoadAd({});
    ads::InterstitialAd::Load("interstitial-unit", {},
                              [this](auto ad, auto) { interstitial_ = ad; });
    engine().RunFor(0.2);
    ASSERT_TRUE(interstitial_);
    interstitial_->Show();
    engine().Step();
    ASSERT_EQ(network().VisibleBanners().size(), 1u);
    ASSERT_TRUE(network().FullScreenAdShowing());
  }

  UiRect ScreenRectOf(const std::string& name) {
    GameObject* object = engine().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->GetComponent<RectTransform>()->screenRect() : UiRect{};
  }
  Vec2 BadgeCentre() { return ScreenRectOf("Badge").center(); }

  std::shared_ptr<Texture> InMemoryCapture() {
    screenShots_->TakeScreenShot();
    engine().RunFrames(2);
    return screenShots_->screenShotTexture;
  }
  std::shared_ptr<Texture> GalleryCapture() {
    gallery_->TakeScreenShot();
    engine().RunFrames(2);
    const PngDecodeResult file = LoadPngFile(gallery_->_filePath);
    EXPECT_TRUE(file.Ok()) << file.error;
    return file.Ok() ? file.texture : std::make_shared<Texture>();
  }

  std::shared_ptr<ads::BannerView> banner_;
  std::shared_ptr<ads::InterstitialAd> interstitial_;
  ScreenShotManager* screenShots_ = nullptr;
  GalleryController* gallery_ = nullptr;
};

TEST_F(CaptureWithAdsTest, CapturesTakenWhileABannerAndAnInterstitialAreUpHoldNoAdPixel) {
  struct CapturePath {
    const char* name;
    std::function<std::shared_ptr<Texture>()> capture;
    std::shared_ptr<Texture> withoutAds;
  };
  std::vector<CapturePath> paths = {
      {"in-memory capture", [this] { return InMemoryCapture(); }, nullptr},
      {"gallery capture", [this] { return GalleryCapture(); }, nullptr}};
  for (CapturePath& path : paths)
    path.withoutAds = path.capture();
  ShowBannerAndInterstitial();
  const std::vector<Vec2> adPixels = {ScreenRectOf("Ad Banner").center(),
                                      ScreenRectOf("Ad Creative").center(),
                                      ScreenRectOf("Ad Close Button").center()};
  for (const CapturePath& path : paths) {
    SCOPED_TRACE(path.name);
    const std::shared_ptr<Texture> withAds = path.capture();
    ASSERT_EQ(withAds->Width(), 180);
    ASSERT_EQ(withAds->Height(), 320);
    EXPECT_TRUE(SamePixels(*withAds, *path.withoutAds));
    for (const Vec2& pixel : adPixels)
      EXPECT_TRUE(Near(At(*withAds, pixel), Of(kScene))) << pixel.x << ", " << pixel.y;
    EXPECT_TRUE(Near(At(*withAds, BadgeCentre()), Of(kBadge))) << "the game's interface stays";
  }
}

TEST_F(CaptureWithAdsTest, TheWholeScreenShowsTheAdsOverTheFrameTheGameCaptures) {
  ShowBannerAndInterstitial();
  RenderService& render = engine().Service<RenderService>();
  const UiRect card = ScreenRectOf("Ad Creative");
  const Vec2 cardEdge(card.min.x + 2, card.center().y);  // beside its text
  auto whole = render.ReadScreen(ScreenContent::WithOverlays);
  auto own = ReadScreen();
  EXPECT_TRUE(Near(At(*whole, cardEdge), Of(kAdCard)));
  EXPECT_TRUE(Near(At(*own, cardEdge), Of(kScene)));
  // The interstitial's scrim darkens the whole screen, the game's badge included.
  EXPECT_TRUE(Near(At(*own, BadgeCentre()), Of(kBadge)));
  EXPECT_LT(At(*whole, BadgeCentre()).r, Of(kBadge).r / 2);

  // Its close button still takes a tap; the banner is left.
  PointerScript(engine()).Click(ScreenRectOf("Ad Close Button").center());
  engine().RunFrames(2);
  ASSERT_FALSE(network().FullScreenAdShowing());
  const UiRect banner = ScreenRectOf("Ad Banner");
  const Vec2 bannerEdge(banner.min.x + 2, banner.center().y);
  whole = render.ReadScreen(ScreenContent::WithOverlays);
  own = ReadScreen();
  EXPECT_TRUE(Near(At(*whole, bannerEdge), Of(kAdBanner)));
  EXPECT_TRUE(Near(At(*own, bannerEdge), Of(kScene)));
  EXPECT_TRUE(Near(At(*whole, BadgeCentre()), Of(kBadge)));
}

TEST_F(CaptureWithAdsTest, TapsOnTheAdReachItBeforeAnyGameCanvas) {
  // A game canvas ordered above the ad network's own order, with a button over it all.
  GameObject& top = engine().CreateGameObject("Top Game Canvas");
  top.AddComponent<Canvas>().sortingOrder = 32000;
  GameObject& cover = top.CreateChild("Cover");
  cover.AddComponent<RectTransform>().Set(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0));
  cover.AddComponent<Image>().color = Color{1, 1, 1, 0.5f};
  int gameTaps = 0;
  cover.AddComponent<Button>().onClick.AddListener([&] { ++gameTaps; });
  ShowBannerAndInterstitial();
  int adTaps = 0;
  interstitial_->OnAdClicked += [&] { ++adTaps; };
  PointerScript pointer(engine());
  pointer.Click(ScreenRectOf("Ad Creative").center());
  EXPECT_EQ(adTaps, 1);
  EXPECT_EQ(gameTaps, 0);
  pointer.Click(ScreenRectOf("Ad Close Button").center());
  engine().RunFrames(2);
  EXPECT_FALSE(network().FullScreenAdShowing());
  EXPECT_EQ(gameTaps, 0);
  // The ad network's views draw above that canvas too.
  const Vec2 bannerEdge(ScreenRectOf("Ad Banner").min.x + 2, ScreenRectOf("Ad Banner").center().y);
  const auto whole = engine().Service<RenderService>().ReadScreen(ScreenContent::WithOverlays);
  EXPECT_TRUE(Near(At(*whole, bannerEdge), Of(kAdBanner)));
}

}  // namespace
}  // namespace gp::testing
