#include "app/common/autoplay_run.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/common/autoplay_hand.h"
#include "app/common/autoplay_mouse.h"
#include "app/common/autoplay_painter.h"
#include "app/common/content_scenes.h"
#include "flow/board_progress.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/dimond_btn_controller.h"
#include "painting/image_manager.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/render/camera.h"
#include "platform/ui.h"

namespace gp::app {

namespace {

// The scene's objects that the player looks at, by their authored names.
constexpr const char* kPlayButton = "PlayBtn";
constexpr const char* kLoading = "Loading";
constexpr const char* kGamePlayPanel = "GamePlayPanel";
constexpr const char* kFinishPanel = "FinishPanel";
constexpr const char* kRestartButton = "RestartBtn";
constexpr const char* kStickButtons[] = {"StickBtn1", "StickBtn2"};
// The in-game ad offer's countdown, and a full-screen ad of the test ad network with the
// button that closes it.
constexpr const char* kAdCountdown = "InGameAdLoader";
constexpr const char* kAdFullScreen = "Ad Full Screen";
constexpr const char* kAdCloseButton = "Ad Close Button";

// The name of the level's gem art, as its template is named.
std::string GemArtName(const PlayerController* player) {
  if (!player) return "?";
  const auto index = static_cast<std::size_t>(player->RandomGemArtDemand);
  if (index < player->_GemArtTemplates.size() && player->_GemArtTemplates[index].Get())
    return player->_GemArtTemplates[index]->name;
  return "?";
}

std::unique_ptr<AutoplayInput> MakeInput(Engine& engine, AutoplayDevice device) {
  if (device == AutoplayDevice::Mouse) return std::make_unique<AutoplayMouse>(engine);
  return std::make_unique<AutoplayHand>(engine);
}

class LevelPlayer {
 public:
  LevelPlayer(Engine& engine, const AutoplaySettings& settings)
      : engine_(engine),
        settings_(settings),
        input_(MakeInput(engine, settings.device)),
        hand_(*input_),
        painter_(engine, hand_) {
    painter_.betweenStrokes = [this] { BetweenStrokes(); };
    painter_.beforeColour = [this] { CloseAdOffers(); };
    painter_.gemLimit = settings.gemLimit;
  }

  // The game was closed at the gem limit.
  bool closed() const { return closed_; }

  // Plays one level from the main menu to the finish panel's restart.
  bool Play(int index, std::string& line, std::string& error) {
    index_ = index;
    const double start = engine_.time();
    GameObject* play = nullptr;
    if (!WaitFor(
            [&] {
              play = FindInScene(engine_, kPlayButton);
              return Shown(play) && Usable(*play) && !Shown(FindInScene(engine_, kAdFullScreen));
            },
            "the Play button to show", error))
      return false;
    Shot("menu");
    if (!TapObject(*play, error)) return false;
    if (WaitFor([&] { return Shown(FindInScene(engine_, kLoading)); }, "the loading screen",
                error)) {
      hand_.Wait(1);
      Shot("loading");
    }
    error.clear();
    if (!WaitFor(
            [&] {
              const UIManager* ui = UIManager::Instance.Get();
              return !Shown(FindInScene(engine_, kLoading)) && ui && !ui->IsSceneStart &&
                     Shown(FindInScene(engine_, kGamePlayPanel));
            },
            "the loading screen to end and the work view to open", error))
      return false;
    hand_.Wait(1.2);  // the zoom to the working size
    CloseAdOffers();  // the loading screen's interstitial, from the second loading on
    ZoomIn();
    const PlayerController* player = PlayerController::Instance.Get();
    const int kind = player ? player->RandomEndProductDemand : -1;
    const std::string art = GemArtName(player);
    const BoardProgress* progress = BoardProgress::Instance.Get();
    const int restored = progress ? progress->restoredBlocks() : 0;
    Shot("painting");
    const PaintOutcome painted = painter_.PaintBoard();
    if (painted.stopped) {
      hand_.Wait(0.2);
      Shot("closed");
      const int total = restored + painted.gemsPlaced + RemainingGems();
      char text[256];
      std::snprintf(text, sizeof text,
                    "level %d: gem art %s, product kind %d, %d of %d gems placed, then the game "
                    "was closed",
                    index, art.c_str(), kind, restored + painted.gemsPlaced, total);
      line = text;
      CloseGame(engine_);
      closed_ = true;
      return true;
    }
    if (!painted.finished) {
      error = painted.error;
      Shot("stuck");
      return false;
    }
    Shot("complete");
    GameObject* finish = nullptr;
    if (!WaitFor(
            [&] {
              finish = FindInScene(engine_, kFinishPanel);
              return Shown(finish);
            },
            "the finish panel", error))
      return false;
    hand_.Wait(3);  // the product settles into its display pose and is looked at spinning
    Shot("finish");
    char text[256];
    const std::string restoredText =
        restored > 0 ? " (" + std::to_string(restored) + " restored)" : std::string();
    std::snprintf(text, sizeof text, "level %d: gem art %s, product kind %d, %d gems%s, %.1f s",
                  index, art.c_str(), kind, restored + painted.gemsPlaced, restoredText.c_str(),
                  engine_.time() - start);
    line = text;
    GameObject* restart = FindInScene(engine_, kRestartButton);
    if (!restart || !TapObject(*restart, error)) {
      if (error.empty()) error = "the finish panel has no restart button";
      return false;
    }
    hand_.Wait(0.5);  // the scene reloads
    return true;
  }

 private:
  // Waits for a stage of the level, closing any full-screen ad that comes up meanwhile
  // (the app-open ad over the menu, an interstitial over the loading screen).
  bool WaitFor(const std::function<bool()>& done, const std::string& what, std::string& error) {
    const auto closingAds = [&] {
      CloseShownAd();
      return done();
    };
    if (hand_.WaitUntil(closingAds, settings_.stageSeconds)) return true;
    error = "waited " + std::to_string(static_cast<int>(settings_.stageSeconds)) +
            " s of game time for " + what;
    return false;
  }

  static bool Usable(GameObject& object) {
    const Button* button = object.GetComponent<Button>();
    return !button || button->IsInteractable();
  }

  bool TapObject(GameObject& object, std::string& error) {
    const auto at = ScreenCentreOf(object);
    if (!at) {
      error = "'" + object.name + "' is not on the screen";
      return false;
    }
    hand_.Tap(*at);
    return true;
  }

  // Zooms in over the board (two fingers spread, or the wheel or the zoom key) until the
  // numbers show (a camera size under 100); the first zoom-in of a game also picks the
  // first colour.
  void ZoomIn() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    constexpr float kWorkingSize = 85;
    const float size = camera->orthographicSize;
    const Vec2 centre(engine_.screenWidth() * 0.45f, engine_.screenHeight() * 0.55f);
    if (size > kWorkingSize) hand_.Zoom(centre, size / kWorkingSize);
    hand_.Wait(0.3);
  }

  // The gems the palette still counts.
  static int RemainingGems() {
    const UIManager* ui = UIManager::Instance.Get();
    int remaining = 0;
    for (std::size_t g = 0; ui && g < ui->SelectionBtns.size(); ++g) {
      const GameObject* button = ui->SelectionBtns[g].Get();
      const auto* controller = button ? button->GetComponent<DimondBtnController>() : nullptr;
      remaining += controller ? controller->ColorCountVal : 0;
    }
    return remaining;
  }

  void BetweenStrokes() {
    ++strokes_;
    CloseAdOffers();
    // Now and then the other stick, as a person tries both (the rewarded one first shows
    // its ad); not when stopping at a gem count, which the three-gem stick may pass.
    if (strokes_ % 5 == 0 && settings_.gemLimit == 0) {
      GameObject* stick = FindInScene(engine_, kStickButtons[(strokes_ / 5) % 2]);
      std::string ignored;
      if (Shown(stick) && TapObject(*stick, ignored)) {
        hand_.Wait(0.5);  // an ad comes up a few frames after the tap
        CloseAdOffers();
      }
    }
  }

  // Taps the close button of a full-screen ad that is up; true when it did.
  bool CloseShownAd() {
    GameObject* close = FindInScene(engine_, kAdCloseButton);
    std::string ignored;
    return Shown(close) && Usable(*close) && TapObject(*close, ignored);
  }

  // An in-game ad offer counts down over the board and then, a few frames later, shows a
  // full-screen ad; the player waits the countdown out and closes the ad with its close
  // button. Returns at once when no offer is up.
  void CloseAdOffers() {
    const auto offerUp = [&] {
      return Shown(FindInScene(engine_, kAdCountdown)) ||
             Shown(FindInScene(engine_, kAdFullScreen));
    };
    if (!offerUp()) return;
    const double end = engine_.time() + 30;
    double clearSince = -1;
    while (engine_.time() < end) {
      if (offerUp()) {
        clearSince = -1;
        if (CloseShownAd()) continue;
      } else if (clearSince < 0) {
        clearSince = engine_.time();
      } else if (engine_.time() - clearSince >= 0.5) {
        return;
      }
      engine_.Step();
    }
  }

  void Shot(const char* stage) {
    if (settings_.screenshotDir.empty()) return;
    // What the player sees, the views above the game included.
    const auto file = settings_.screenshotDir /
                      ("level" + std::to_string(index_) + "-" + std::string(stage) + ".png");
    const std::optional<PngSaveResult> saved =
        engine_.Service<RenderService>().SaveScreen(ScreenContent::WithOverlays, file);
    if (saved && !saved->Ok()) Log::Error("autoplay: " + saved->error);
  }

  Engine& engine_;
  const AutoplaySettings& settings_;
  std::unique_ptr<AutoplayInput> input_;
  AutoplayInput& hand_;
  AutoplayPainter painter_;
  int index_ = 0;
  int strokes_ = 0;
  bool closed_ = false;
};

}  // namespace

int PlayLevels(Engine& engine, const AutoplaySettings& settings, std::ostream& out) {
  if (!settings.screenshotDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(settings.screenshotDir, ec);
    RemoveStaleTemporaries(settings.screenshotDir, TempNaming::Unique, {".png"});
  }
  LevelPlayer player(engine, settings);
  for (int level = 0; settings.levels == 0 || level < settings.levels; ++level) {
    std::string line;
    std::string error;
    if (!player.Play(level, line, error)) {
      out << "level " << level << " could not be finished: " << error << "\n";
      return 1;
    }
    out << line << "\n" << std::flush;
    if (player.closed()) break;
  }
  return 0;
}

void CloseGame(Engine& engine) {
  engine.NotifyFocus(false);
  engine.Step();
  engine.NotifyQuit();
}

int StartAndPlay(Engine& engine, const AutoplaySettings& settings, std::ostream& out) {
  if (engine.sceneCount() == 0 && RegisterContentScenes(engine) == 0) {
    out << "autoplay: the content has no scenes\n";
    return 1;
  }
  engine.LoadScene(0);
  AutoplayHand hand(engine);
  const auto inMain = [&] { return engine.activeScene().name == "Main"; };
  if (!hand.WaitUntil(inMain, 10)) {
    engine.LoadScene("Main");
    if (!hand.WaitUntil(inMain, 1)) {
      out << "autoplay: the content has no \"Main\" scene\n";
      return 1;
    }
  }
  engine.Step();  // the main scene's objects start
  return PlayLevels(engine, settings, out);
}

}  // namespace gp::app
