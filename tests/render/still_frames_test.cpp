// Frames that would draw what the screen shows already are neither drawn nor shown
// (DisplaySettings::drawOnlyChanges, a window's default): a still screen draws nothing
// until something changes, then draws exactly what a frame made from scratch draws, and
// goes still again once the change has run its course. Headless, drawn every frame, and
// on a window (SDL's offscreen video driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/in_game_ad_caller.h"
#include "platform/ads/ad_views.h"
#include "platform/input/input_events.h"
#include "platform/render/still_wait.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scene_render_fixture.h"

namespace gp::testing {
namespace {

bool SamePixels(const Texture& a, const Texture& b) {
  return !a.Empty() && a.Width() == b.Width() && a.Height() == b.Height() &&
         std::ranges::equal(a.Pixels(), b.Pixels());
}

// Changes a text after a wait of frame time, as the game's routines do.
class LateWord : public Component {
  GP_COMPONENT(LateWord)
 public:
  Ref<Text> label;
  Routine Say(double after, std::string word) {
    co_await WaitForSeconds(after);
    if (Text* text = label.Get()) text->text = word;
  }
};

class StillFramesTest : public SceneRenderTest {
 public:
  using SceneRenderTest::engine;
  static constexpr int kScale = 3;

  void SetUp() override {
    SceneRenderTest::SetUp();
    DisplaySettings settings;
    settings.drawEveryFrame = true;
    settings.drawOnlyChanges = true;
    Configure(settings);
    engine().SetScreenSize(kWidth * kScale, kHeight * kScale);
    BuildScene();
  }

  // A lit cube, a sprite with a texture of its own, a burst at rest, and an interface: a
  // button, a text and a half-filled bar.
  void BuildScene() {
    AddCamera(2, Color{0.9f, 0.9f, 1, 1});
    cube_ = &AddCube(Vec3(-0.6f, 0.6f, 0), MakeMaterial(Color{1, 0.3f, 0.2f, 1}, ShadingModel::Lit),
                     0.8f);
    picture_ = std::make_shared<Texture>(4, 4, Rgba8{40, 160, 60, 255});
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = picture_;
    sprite->pixelsPerUnit = 4;
    GameObject& pictured = engine().CreateGameObject("Picture");
    pictured.transform().SetPosition(Vec3(0.6f, 0.6f, 0));
    pictured.AddComponent<SpriteRenderer>().sprite = sprite;
    GameObject& sparks = engine().CreateGameObject("Sparks");
    sparks.transform().SetPosition(Vec3(0, -0.8f, 0));
    burst_ = &sparks.AddComponent<ParticleBurst>();
    burst_->count = 12;
    burst_->lifetime = 0.5f;
    burst_->size = 0.25f;
    burst_->randomSeed = 7;

    GameObject& canvas = engine().CreateGameObject("Canvas");
    canvas.SetLayer(LayerMask::kUI);
    canvas.AddComponent<Canvas>();
    GameObject& press = Rect(canvas, "Button", {-270, -600}, {400, 300});
    press.AddComponent<Image>().color = Color{0.2f, 0.3f, 0.9f, 1};
    press.AddComponent<Button>();
    // The canvas shows 1440 x 1920 units on the 288 x 384 pixel screen: 0.2 pixels a unit.
    buttonAt_ = Vec2(144 - 270 * 0.2f, 192 - 600 * 0.2f);
    GameObject& word = Rect(canvas, "Count", {270, -600}, {400, 300});
    text_ = &word.AddComponent<Text>();
    text_->text = "3";
    text_->fontSize = 200;
    text_->alignment = TextAnchor::MiddleCenter;
    GameObject& bar = Rect(canvas, "Bar", {0, -850}, {900, 80});
    fill_ = &bar.AddComponent<Image>();
    fill_->color = Color{0.1f, 0.7f, 0.3f, 1};
    fill_->type = ImageType::Filled;
    fill_->fillMethod = FillMethod::Horizontal;
    fill_->fillAmount = 0.5f;
  }

  static GameObject& Rect(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& object = parent.CreateChild(name);
    object.SetLayer(LayerMask::kUI);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(at);
    return object;
  }

  // Runs frames; how many of them were drawn.
  std::uint64_t Drawn(int frames) {
    const std::uint64_t before = render().drawnFrames();
    engine().RunFrames(frames);
    return render().drawnFrames() - before;
  }

  // The frame drawn last, as the screen keeps it, against the same frame from scratch.
  void ExpectKeptFrameIsAFreshFrame() {
    const auto kept = render().ReadDrawnFrame();
    render().ClearCaches();
    render().DrawFrame();
    const auto fresh = render().ReadScreen();
    EXPECT_TRUE(SamePixels(*kept, *fresh)) << "the screen shows another frame than it should";
  }

  MeshRenderer* cube_ = nullptr;
  std::shared_ptr<Texture> picture_;
  ParticleBurst* burst_ = nullptr;
  Text* text_ = nullptr;
  Image* fill_ = nullptr;
  Vec2 buttonAt_{0};
};

struct Change {
  const char* name;
  // Starts the change (between two frames).
  std::function<void(StillFramesTest&)> start;
  // Frames it runs over, and how many of them draw.
  int frames;
  std::uint64_t drawnAtLeast;
  std::uint64_t drawnAtMost;
};

std::vector<Change> Changes() {
  return {
      {"input: a press on a button, held, then let go",
       [](StillFramesTest& t) {
         InputQueue& queue = t.engine().Service<InputQueue>();
         queue.Push(PointerEvent{PointerEvent::Kind::Down, t.buttonAt_, 0});
         t.engine().Step();  // pressed: the button's tint darkens
         t.engine().RunFrames(5);
         queue.Push(PointerEvent{PointerEvent::Kind::Up, t.buttonAt_, 0});
       },
       10, 2, 2},  // the press and the release; nothing while it is held
      {"a tween moving the cube over 0.25 s",
       [](StillFramesTest& t) { Tweens::Move(t.cube_->transform(), Vec3(-0.2f, 0.2f, 0), 0.25f); },
       40, 14, 17},
      {"a routine changing the text after 0.3 s of frame time",
       [](StillFramesTest& t) {
         auto& late = t.engine().CreateGameObject("Late").AddComponent<LateWord>();
         late.label = RefTo(t.text_);
         late.StartCoroutine(late.Say(0.3, "7"));
       },
       40, 1, 1},
      {"particles flying for 0.5 s", [](StillFramesTest& t) { t.burst_->Play(); }, 60, 29, 32},
      {"the in-game countdown: 3, 2, 1, 0 a second apart",
       [](StillFramesTest& t) {
         GameObject& panel = t.engine().CreateGameObject("Countdown");
         panel.SetActive(false);
         panel.AddComponent<InGameAdCaller>().Count = RefTo(t.text_);
         panel.SetActive(true);
       },
       200, 3, 3},  // "3" is shown already
      {"a texture's pixels written",
       [](StillFramesTest& t) {
         t.picture_->SetPixel32(1, 1, Rgba8{250, 250, 20, 255});
       },
       10, 1, 1},
      {"a filled image's fill", [](StillFramesTest& t) { t.fill_->fillAmount = 0.8f; }, 10, 1, 1},
      {"a camera zoomed (a plain field)",
       [](StillFramesTest& t) {
         t.engine().Find("Camera")->GetComponent<Camera>()->orthographicSize = 2.5f;
       },
       10, 1, 1},
      {"a material's colour",
       [](StillFramesTest& t) {
         t.cube_->material().color = Color{0.2f, 0.9f, 0.9f, 1};
       },
       10, 1, 1},
      {"an object hidden", [](StillFramesTest& t) { t.engine().Find("Picture")->SetActive(false); },
       10, 1, 1},
  };
}

TEST_F(StillFramesTest, AStillScreenDrawsNothingUntilAChangeThenWhatAFreshFrameDraws) {
  for (const Change& change : Changes()) {
    SCOPED_TRACE(change.name);
    TearDown();
    SetUp();
    EXPECT_EQ(Drawn(3), 1u) << "the first frame is drawn, the still ones after it are not";
    EXPECT_EQ(Drawn(30), 0u);
    const std::uint64_t shown = render().shownFrames();
    const std::uint64_t before = render().drawnFrames();
    change.start(*this);
    Drawn(change.frames);
    const std::uint64_t drawn = render().drawnFrames() - before;
    EXPECT_GE(drawn, change.drawnAtLeast);
    EXPECT_LE(drawn, change.drawnAtMost);
    EXPECT_EQ(render().shownFrames() - shown, render().drawnFrames() - before)
        << "every frame drawn is shown, and no other";
    EXPECT_EQ(Drawn(30), 0u) << "still again";
    ExpectKeptFrameIsAFreshFrame();
  }
}

TEST_F(StillFramesTest, NativeViewsThatChangeAreShownOverTheKeptFrameWithoutDrawingIt) {
  ads::AdViews views(engine());
  engine().RunFrames(3);
  const std::uint64_t drawn = render().drawnFrames();
  std::uint64_t shown = render().shownFrames();
  const auto game = render().ReadDrawnFrame();
  views.ShowFullScreen(ads::AdFormat::Rewarded, "unit", {}, {});
  views.SetRewardLine("Reward in 5 s");
  engine().Step();
  EXPECT_EQ(render().shownFrames(), ++shown);
  engine().RunFrames(20);
  EXPECT_EQ(render().shownFrames(), shown) << "the ad stands still";
  views.SetRewardLine("Reward in 4 s");  // the rewarded ad's countdown
  engine().Step();
  EXPECT_EQ(render().shownFrames(), ++shown);
  views.RemoveFullScreen();
  engine().RunFrames(3);
  EXPECT_EQ(render().shownFrames(), ++shown);
  EXPECT_EQ(render().drawnFrames(), drawn) << "the game's frame did not change under the views";
  EXPECT_TRUE(SamePixels(*render().ReadDrawnFrame(), *game));
}

TEST_F(StillFramesTest, AWholeScreenReadWhileStillHoldsTheViewsAsShown) {
  ads::AdViews views(engine());
  views.ShowFullScreen(ads::AdFormat::Interstitial, "unit", {}, {});
  engine().RunFrames(10);
  const auto whole = render().ReadScreen(ScreenContent::WithOverlays);
  const auto game = render().ReadScreen(ScreenContent::GameOnly);
  EXPECT_FALSE(SamePixels(*whole, *game)) << "the ad is on the screen";
  render().ClearCaches();
  EXPECT_TRUE(SamePixels(*render().ReadScreen(ScreenContent::WithOverlays), *whole));
}

TEST(StillWait, AStillWindowWaitsForWhatIsDueAFrameAtLeastAndATenthOfASecondAtMost) {
  struct Case {
    double due, since, wait;
  };
  const std::vector<Case> cases = {
      {0, 0, kStillFrameSeconds},            // work in the next frame: paced as a frame
      {0, 0.01, kStillFrameSeconds - 0.01},  // part of the frame's time went by already
      {0, 0.03, 0},                          // a long frame: no wait
      {0.05, 0, 0.05},                       // a call due in 50 ms
      {0.05, 0.02, 0.03},
      {5, 0, kLongestStillWait},  // far off: looked at again soon
      {Engine::kNothingDue, 0.004, kLongestStillWait - 0.004},
      {0.002, 0.001, kStillFrameSeconds - 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "due " << c.due << " since " << c.since);
    EXPECT_NEAR(StillWaitSeconds(c.due, c.since), c.wait, 1e-12);
  }
}

// On a window: a still frame is neither drawn nor swapped, and a window whose contents
// were lost shows its frame again.
class StillWindowTest : public SceneRenderTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenOffscreenWindow(64, 80);
  }
  void TearDown() override {
    CloseOffscreenWindow();
    SceneRenderTest::TearDown();
  }
};

TEST_F(StillWindowTest, StillFramesAreNotSwappedAndAnExposedWindowIsShownAgain) {
  AddCamera(1);
  MeshRenderer& cube = AddCube(Vec3(0), MakeMaterial(Color{1, 0, 0, 1}));
  engine().RunFrames(3);
  const std::uint64_t drawn = render().drawnFrames();
  const std::uint64_t shown = render().shownFrames();
  EXPECT_EQ(drawn, 1u);
  engine().RunFrames(10);
  render().WaitWhileStill();  // a virtual clock: no wait
  EXPECT_EQ(render().drawnFrames(), drawn);
  EXPECT_EQ(render().shownFrames(), shown);

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = 0;
  ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
  engine().Step();
  EXPECT_EQ(render().drawnFrames(), drawn) << "the kept frame is shown, not drawn again";
  EXPECT_EQ(render().shownFrames(), shown + 1);
  engine().RunFrames(5);
  EXPECT_EQ(render().shownFrames(), shown + 1);

  cube.material().color = Color{0, 1, 0, 1};
  engine().Step();
  EXPECT_EQ(render().drawnFrames(), drawn + 1);
  EXPECT_EQ(render().shownFrames(), shown + 2);
  EXPECT_EQ(CentreOf(*render().ReadDrawnFrame()), (Rgba8{0, 255, 0, 255}));
}

}  // namespace
}  // namespace gp::testing
