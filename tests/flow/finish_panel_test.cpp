// The main scene's finish panel: its titles to choose from and the star bar above the
// title, whose stars fill one after another with a chime when the panel opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "flow/star_sounds.h"
#include "flow/ui_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/main_scene.h"

namespace gp::testing {
namespace {

// Loads the real main scene and collects the star fills of its finish panel, which the tests then
// open by hand.
class FinishPanelTest : public EngineTest {
 protected:
  void SetUp() override {
    // Set before the base class sets up the engine, so that no sound device is needed.
    setenv("ALSOFT_DRIVERS", "null", 1);
    EngineTest::SetUp();
    ASSERT_TRUE(LoadMainScene(engine()));
    engine().Step();
    ui_ = UIManager::Instance.Get();
    ASSERT_NE(ui_, nullptr);
    panel_ = ui_->FinishPanel.Get();
    ASSERT_NE(panel_, nullptr);
    // Fills are found by numbered name, "FinishStar0 Fill" onwards, and the first missing number
    // ends the search. A gap in the numbering would therefore shorten the list, which the star
    // test catches by its count of five.
    for (int k = 0;; ++k) {
      GameObject* fill = FindUnder(*panel_, "FinishStar" + std::to_string(k) + " Fill");
      if (!fill) break;
      fills_.push_back(fill);
    }
  }

  UIManager* ui_ = nullptr;
  GameObject* panel_ = nullptr;
  std::vector<GameObject*> fills_;
};

TEST_F(FinishPanelTest, TheTitleIsChosenAmongFiveDifferentPictures) {
  ASSERT_EQ(ui_->FinalSprites.size(), 5u);
  // Compares texture objects, not pixels: two sprites sharing one texture count once and fail the
  // test.
  std::set<const Texture*> pictures;
  for (const auto& sprite : ui_->FinalSprites) {
    ASSERT_TRUE(sprite && sprite->texture);
    pictures.insert(sprite->texture.get());
  }
  EXPECT_EQ(pictures.size(), 5u);
}

TEST_F(FinishPanelTest, TheStarsFillOneAfterAnotherWithAChimeOnceThePanelOpens) {
  ASSERT_EQ(fills_.size(), 5u);
  for (GameObject* fill : fills_)
    EXPECT_EQ(fill->transform().localScale().x, 0) << fill->name << " is filled before";
  GameObject* bar = FindUnder(*panel_, "StarBar");
  ASSERT_NE(bar, nullptr);
  auto* chime = bar->GetComponent<StarSounds>();
  ASSERT_NE(chime, nullptr);
  AudioSourceComponent* source = chime->Stars.Get();
  ASSERT_NE(source, nullptr);
  ASSERT_FALSE(chime->Clips.empty());

  panel_->SetActive(true);
  const double opened = engine().time();
  // Time at which each star first reached full scale; -1 means not yet. Only the first time is
  // kept, so a star that overshoots 1 and swings back does not change its entry.
  std::vector<double> full(fills_.size(), -1);
  bool chimed = false;
  while (engine().time() - opened < 3) {
    engine().Step();
    for (std::size_t k = 0; k < fills_.size(); ++k) {
      if (full[k] < 0 && fills_[k]->transform().localScale().x >= 1)
        full[k] = engine().time() - opened;
    }
    // Latched on every step, because the clip may have ended by the time the loop does.
    chimed = chimed || (source->isPlaying() && source->clip() == chime->Clips[0]);
  }
  for (std::size_t k = 0; k < fills_.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_GT(full[k], 0) << "the star never fills";
    EXPECT_NEAR(fills_[k]->transform().localScale().x, 1, 1e-4) << "the star does not settle";
    if (k > 0) {
      // Strictly later: two stars that become full in the same step fail too.
      EXPECT_GT(full[k], full[k - 1]) << "the stars fill out of order";
    }
  }
  EXPECT_TRUE(chimed);
}

}  // namespace
}  // namespace gp::testing
