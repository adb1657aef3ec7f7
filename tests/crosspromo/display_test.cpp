/*
 * Checks what the manager does with creatives once they are there: showing, closing and tapping
 * the interstitial, muting audio around it, and rotating the banner. Loaded fills the manager's
 * lists and ready flags directly, so no test here waits for a download. Each test then calls the
 * manager as the game would, steps frames where a timed refresh is involved, and reads the result
 * from the scene objects, the log, the opened addresses or the callbacks gathered in Calls.
 */
#include <gmock/gmock.h>

#include "crosspromo_fixture.h"
#include "platform/audio.h"

namespace gp::testing {
namespace {

using ::testing::ElementsAre;

// A manager with creatives already loaded, as the chains leave it.
class DisplayTest : public CrossPromoTest {
 protected:
  // Store ids and sprites are parallel lists: position i in one belongs to position i in the
  // other, which the tap tests rely on. The refresh time goes in unchecked, so a test can pass a
  // value that loading a catalogue would have replaced. The frame at the end lets the manager
  // start before the test uses it.
  CrossPromotionManager& Loaded(int interstitials, int banners, int refresh = 10) {
    CrossPromotionManager& m = MakeManager("");
    CrossPromotionData data;
    data.bannerGamesList.bannerRefreshTime = refresh;
    m.crossPromotionData = data;
    for (int i = 0; i < interstitials; ++i) {
      m.interstitialStoreID.push_back("com.example.i" + std::to_string(i));
      m.interstitialSprites.push_back(SpriteOf(10 + i));
    }
    for (int i = 0; i < banners; ++i) {
      m.bannerStoreID.push_back("com.example.b" + std::to_string(i));
      m.bannerSprites.push_back(SpriteOf(20 + i));
    }
    m._isCrossPromotionInterstitialReady = true;
    m._isCrossPromotionBannerReady = true;
    RunFrames(1);
    return m;
  }
  // Callers pass a different width for each creative, 10 and up for interstitials and 20 and up
  // for banners, so the pictures can be told apart.
  static std::shared_ptr<Sprite> SpriteOf(int width) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<Texture>(width, 4, Rgba8{1, 2, 3, 255});
    return sprite;
  }
  AudioSourceComponent& Source(const std::string& name, float volume) {
    auto& source = engine().CreateGameObject(name).AddComponent<AudioSourceComponent>();
    source.SetPlayOnAwake(false);
    source.SetVolume(volume);
    return source;
  }
  int ShownBannerWidth() const { return banner_->sprite->texture->Width(); }
};

// Records what each callback was called with. The callbacks capture this, so a Calls object must
// stay in place for as long as the manager may still call them.
struct Calls {
  std::vector<std::string> complete, skipped, failed;
  ResultCallback Complete() {
    return [this](const std::string& t) { complete.push_back(t); };
  }
  ResultCallback Skipped() {
    return [this](const std::string& t) { skipped.push_back(t); };
  }
  ResultCallback Failed() {
    return [this](const std::string& t) { failed.push_back(t); };
  }
};

TEST_F(DisplayTest, NotReadyShowsNothingAndKeepsNoCallbacks) {
  CrossPromotionManager& m = Loaded(2, 0);
  m._isCrossPromotionInterstitialReady = false;
  Calls calls;
  m.ShowCrossPromotionInterstitialAD(calls.Complete(), calls.Skipped(), calls.Failed());
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_FALSE(m._onCompleteInterstitialAdCallBack);
  EXPECT_TRUE(log().Contains("CrossPromotion: CrossPromotion Interstitial is not ready yet!"));
  // Closing after the refused show proves that nothing was stored: a kept callback would be
  // reported here.
  m.OnCrossPromotionInterstitialADClosed();
  EXPECT_TRUE(calls.complete.empty());
}

TEST_F(DisplayTest, ShowingPutsARandomCreativeOnThePanelAndHidesTheBanner) {
  CrossPromotionManager& m = Loaded(3, 2);
  m.ShowCrossPromotionBannerAD();
  // The banner appears with its first refresh, 0.1 s after the show, so it has to be given time
  // before the interstitial can hide it.
  RunSeconds(0.2);
  ASSERT_TRUE(banner_->gameObject().activeSelf());
  m.ShowCrossPromotionInterstitialAD({}, {}, {});
  EXPECT_TRUE(panel_->activeSelf());
  ASSERT_NE(picture_->overrideSprite, nullptr);
  EXPECT_EQ(picture_->overrideSprite, m.interstitialSprites[m._currentInterstitialADIndex]);
  EXPECT_EQ(picture_->sprite, nullptr);  // the image's own sprite stays
  EXPECT_TRUE(picture_->preserveAspect);
  EXPECT_FALSE(banner_->gameObject().activeSelf());
  // Hiding the banner is not enough: a refresh still scheduled would bring it back while the
  // interstitial is up.
  EXPECT_FALSE(m.IsInvoking("RefreshCrossPromotionBannerAD"));
}

TEST_F(DisplayTest, ClosingReportsCompleteAndTappingAlsoOpensTheStore) {
  CrossPromotionManager& m = Loaded(3, 0);
  Calls closed;
  m.ShowCrossPromotionInterstitialAD(closed.Complete(), closed.Skipped(), closed.Failed());
  m.OnCrossPromotionInterstitialADClosed();
  EXPECT_THAT(closed.complete, ElementsAre("Cross-promotion Interstitial"));
  EXPECT_TRUE(closed.skipped.empty());
  EXPECT_TRUE(closed.failed.empty());
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_TRUE(engine().openedAddresses().empty());
  EXPECT_TRUE(log().Contains("CrossPromotion: Closing interstitial AD CP"));

  Calls tapped;
  m.ShowCrossPromotionInterstitialAD(tapped.Complete(), tapped.Skipped(), tapped.Failed());
  // Read before the tap, so the expected address comes from the creative that was on the panel at
  // that moment.
  const std::string shown = m.interstitialStoreID[m._currentInterstitialADIndex];
  m.OnCrossPromotionInterstitialADClicked();
  EXPECT_THAT(tapped.complete, ElementsAre("Cross-promotion Interstitial"));
  EXPECT_THAT(engine().openedAddresses(), ElementsAre("market://details?id=" + shown));
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_FALSE(m._onCompleteInterstitialAdCallBack);
  // The first show's callback must not run again when the second one ends; closing has to drop it.
  EXPECT_EQ(closed.complete.size(), 1u);
}

TEST_F(DisplayTest, ASecondShowReplacesTheCallbacks) {
  CrossPromotionManager& m = Loaded(4, 0);
  Calls first, second;
  m.ShowCrossPromotionInterstitialAD(first.Complete(), first.Skipped(), first.Failed());
  m.ShowCrossPromotionInterstitialAD(second.Complete(), second.Skipped(), second.Failed());
  m.OnCrossPromotionInterstitialADClosed();
  // The replaced callbacks are dropped without a call, so the first caller hears nothing about its
  // show.
  EXPECT_TRUE(first.complete.empty());
  EXPECT_THAT(second.complete, ElementsAre("Cross-promotion Interstitial"));
}

TEST_F(DisplayTest, CreativesArePickedUniformly) {
  CrossPromotionManager& m = Loaded(3, 0);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 300; ++i) {
    m.ShowCrossPromotionInterstitialAD({}, {}, {});
    ++seen[m._currentInterstitialADIndex];
  }
  // With 300 picks among 3 creatives, each is expected about 100 times with a standard deviation
  // near 8. A limit of 60 lies almost five deviations below, so a uniform pick practically never
  // fails, while a creative that is rarely chosen does.
  for (int count : seen)
    EXPECT_GT(count, 60);
}

// Every active source is silent while the interstitial shows and gets its own volume back.
TEST_F(DisplayTest, TheInterstitialSilencesAudioAndGivesEachSourceItsVolumeBack) {
  CrossPromotionManager& m = Loaded(1, 0);
  AudioSourceComponent& music = Source("music", 0.4f);
  AudioSourceComponent& effects = Source("effects", 1.0f);
  AudioSourceComponent& inactive = Source("inactive", 0.7f);
  inactive.gameObject().SetActive(false);
  m.ShowCrossPromotionInterstitialAD({}, {}, {});
  EXPECT_EQ(music.volume(), 0);
  EXPECT_EQ(effects.volume(), 0);
  // An inactive source is left alone, so its volume has to be the same during and after the show.
  EXPECT_EQ(inactive.volume(), 0.7f);
  // A second show while it is up keeps the volumes from before the first.
  m.ShowCrossPromotionInterstitialAD({}, {}, {});
  m.OnCrossPromotionInterstitialADClosed();
  EXPECT_EQ(music.volume(), 0.4f);
  EXPECT_EQ(effects.volume(), 1.0f);
  EXPECT_EQ(inactive.volume(), 0.7f);

  m.ShowCrossPromotionInterstitialAD({}, {}, {});
  EXPECT_EQ(music.volume(), 0);
  m.OnCrossPromotionInterstitialADClicked();
  EXPECT_EQ(music.volume(), 0.4f);
}

// Sounds started while the interstitial is up are not heard (the listener is off) and play
// at the volume they were started with once it closes; nothing stays muted.
TEST_F(DisplayTest, SoundsStartedDuringTheInterstitialKeepTheirVolumeAfterIt) {
  for (const bool tap : {false, true}) {
    SCOPED_TRACE(tap ? "tapped" : "closed");
    CrossPromotionManager& m = Loaded(1, 0);
    AudioSourceComponent& music = Source("music", 0.4f);
    ASSERT_TRUE(AudioListenerEnabled(engine()));
    m.ShowCrossPromotionInterstitialAD({}, {}, {});
    EXPECT_FALSE(AudioListenerEnabled(engine()));
    AudioSourceComponent& started = Source("started while up", 0.8f);
    // A second show sees the new source; it must still get its own volume back.
    m.ShowCrossPromotionInterstitialAD({}, {}, {});
    // No show follows this source, so its volume is never set to 0; only the disabled listener
    // keeps it silent. The source before it was muted by the second show and has to get 0.8 back,
    // not 0.
    AudioSourceComponent& later = Source("started after the second show", 0.6f);
    EXPECT_EQ(started.volume(), 0);
    if (tap) {
      m.OnCrossPromotionInterstitialADClicked();
    } else {
      m.OnCrossPromotionInterstitialADClosed();
    }
    EXPECT_EQ(music.volume(), 0.4f);
    EXPECT_EQ(started.volume(), 0.8f);
    EXPECT_EQ(later.volume(), 0.6f);
    EXPECT_TRUE(AudioListenerEnabled(engine()));
    Destroy(music.gameObject());
    Destroy(started.gameObject());
    Destroy(later.gameObject());
    Destroy(m.gameObject());
    // Gives the engine a frame after the Destroy calls, so the second pass starts with its own
    // manager and sources.
    RunFrames(1);
  }
}

// A listener that was off before the interstitial is not turned on by it.
TEST_F(DisplayTest, TheListenerComesBackOnlyIfTheInterstitialTurnedItOff) {
  CrossPromotionManager& m = Loaded(1, 0);
  SetAudioListenerEnabled(engine(), false);
  m.ShowCrossPromotionInterstitialAD({}, {}, {});
  m.OnCrossPromotionInterstitialADClosed();
  EXPECT_FALSE(AudioListenerEnabled(engine()));
}

// The ready flags are set although both lists are empty, so a random position would have nothing
// to point at. The manager has to notice this before it mutes audio, opens the panel or schedules
// a refresh.
TEST_F(DisplayTest, AReadyListWithoutCreativesShowsNothing) {
  CrossPromotionManager& m = Loaded(0, 0);
  AudioSourceComponent& music = Source("music", 0.4f);
  Calls calls;
  m.ShowCrossPromotionInterstitialAD(calls.Complete(), {}, {});
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_EQ(music.volume(), 0.4f);
  EXPECT_TRUE(log().Contains("CrossPromotion: No interstitial creative to show!"));
  m.ShowCrossPromotionBannerAD();
  EXPECT_FALSE(m.IsInvoking("RefreshCrossPromotionBannerAD"));
  EXPECT_TRUE(log().Contains("CrossPromotion: No banner creative to show!"));
}

// Each refresh puts a sprite on the banner; clearing it before every frame shows when the
// refreshes ran.
TEST_F(DisplayTest, TheBannerChangesAfterATenthThenEveryRefreshTime) {
  CrossPromotionManager& m = Loaded(0, 2, 3);
  const double start = engine().time();
  // Returns the times, counted from start, of the frames in which a refresh put a sprite back. It
  // moves engine time on, so each call continues where the last one ended.
  auto refreshTimes = [&](double seconds) {
    std::vector<double> at;
    const double end = engine().time() + seconds;
    while (engine().time() + 1e-9 < end) {
      banner_->sprite = nullptr;
      Step();
      if (banner_->sprite) at.push_back(engine().time() - start);
    }
    return at;
  };
  m.ShowCrossPromotionBannerAD();
  const auto first = refreshTimes(7);
  ASSERT_EQ(first.size(), 3u);
  // A refresh runs on a frame, not exactly when it is due, so it may be off by one frame; the
  // extra 1e-6 covers rounding.
  const double frame = 1.0 / 60 + 1e-6;
  EXPECT_NEAR(first[0], 0.1, frame);
  EXPECT_NEAR(first[1], 3.1, frame);
  EXPECT_NEAR(first[2], 6.1, frame);
  EXPECT_TRUE(banner_->gameObject().activeSelf());
  EXPECT_EQ(banner_->sprite, nullptr);  // cleared by the loop; the last refresh set it

  // A second show adds a second schedule: both run.
  m.ShowCrossPromotionBannerAD();
  // This window covers 7 to 10 s. The new schedule is due at 7.1 and then 10.1, the old one at
  // 9.1, so exactly two refreshes fall inside.
  const auto both = refreshTimes(3);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_NEAR(both[0], 7.1, frame);  // the new one, 0.1 s after the show
  EXPECT_NEAR(both[1], 9.1, frame);  // the old one
  // One hide stops both.
  m.HideCrossPromotionBanner();
  EXPECT_FALSE(banner_->gameObject().activeSelf());
  // Ten seconds is more than three refresh intervals, so a schedule that survived the hide would
  // show up.
  EXPECT_TRUE(refreshTimes(10).empty());
  EXPECT_FALSE(m.IsInvoking("RefreshCrossPromotionBannerAD"));
}

TEST_F(DisplayTest, EachRefreshHidesTheBannerAndShowsARandomCreative) {
  CrossPromotionManager& m = Loaded(0, 3, 1);
  m.ShowCrossPromotionBannerAD();
  std::vector<int> seen(3, 0);
  for (int second = 0; second < 120; ++second) {
    // Refreshes come at 0.1, 1.1, 2.1 s and so on while the checks fall on whole seconds, so each
    // pass sees exactly one new pick.
    RunSeconds(1);
    ASSERT_TRUE(banner_->gameObject().activeSelf());
    ASSERT_EQ(banner_->sprite, m.bannerSprites[m._currentBannerADIndex]);
    ++seen[m._currentBannerADIndex];
  }
  // Each creative is expected about 40 times in 120 picks, with a deviation near 5, which leaves
  // 20 far below what chance gives.
  for (int count : seen)
    EXPECT_GT(count, 20);
}

TEST_F(DisplayTest, ABannerTapOpensThePageOfTheCreativeShownThen) {
  CrossPromotionManager& m = Loaded(0, 3, 1);
  m.ShowCrossPromotionBannerAD();
  for (int tap = 0; tap < 4; ++tap) {
    // One refresh passes between taps, so the address has to follow the current creative, not the
    // one from the first show.
    RunSeconds(1);
    m.OnCrossPromotionBannerClicked();
    const std::string shown = m.bannerStoreID[m._currentBannerADIndex];
    EXPECT_EQ(engine().openedAddresses().back(), "market://details?id=" + shown);
    EXPECT_EQ(banner_->sprite, m.bannerSprites[m._currentBannerADIndex]);
    EXPECT_TRUE(log().Contains(shown));
  }
  EXPECT_TRUE(m.IsInvoking("RefreshCrossPromotionBannerAD"));  // it keeps rotating
}

TEST_F(DisplayTest, MissingPiecesAreLoggedNotCrashed) {
  CrossPromotionManager& m = Loaded(1, 1);
  m.interstitialADPanel = nullptr;
  m.ShowCrossPromotionInterstitialAD({}, {}, {});
  EXPECT_TRUE(log().Contains("CrossPromotion: Exception : the interstitial panel is missing"));
  m._bannerADImage = nullptr;
  m.HideCrossPromotionBanner();
  EXPECT_TRUE(log().Contains("CrossPromotion: Exception : the banner is missing"));
  m.ShowCrossPromotionBannerAD();
  RunSeconds(0.5);  // the refresh logs, reports the failure to its runner, and frames go on
  // One line comes from the hide and one from the single refresh due in this half second, as the
  // next is 10 s away. Only the refresh passes its failure on to the runner, hence one "Exception
  // in " line.
  EXPECT_EQ(log().Count("CrossPromotion: Exception : the banner is missing"), 2u);
  EXPECT_EQ(LinesStartingWith("Exception in "), 1u);
  // The sprite list still has its entry, so only the lookup of the store id fails; no address may
  // be opened then.
  m.bannerStoreID.clear();
  m.OnCrossPromotionBannerClicked();
  EXPECT_TRUE(
      log().Contains("CrossPromotion: Exception : there is no banner store id at position 0"));
  EXPECT_TRUE(engine().openedAddresses().empty());
}

// Logged and ended in the manager: the caller (the ads provider's ShowBannerAd, a demo) goes
// on.
TEST_F(DisplayTest, ARefreshTimeBelowOneSecondIsRefused) {
  // Loaded puts the 0 in directly, past the replacement made when a catalogue is loaded, so this
  // reaches the check in the show call itself.
  CrossPromotionManager& m = Loaded(0, 1, 0);
  EXPECT_NO_THROW(m.ShowCrossPromotionBannerAD());
  EXPECT_FALSE(m.IsInvoking("RefreshCrossPromotionBannerAD"));
  EXPECT_TRUE(log().Contains(
      "CrossPromotion: Exception : the banner refresh time must be at least 1 second, not 0"));
}

}  // namespace
}  // namespace gp::testing
