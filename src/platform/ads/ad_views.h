#pragma once
// How the test ad network draws: one native interface canvas (surviving scene loads)
// holding a view per banner and the full-screen ad up now. Being native, it lies above
// every game canvas, takes taps first, and is shown on the screen but never in the
// game's read-back of its frame, as a phone's ad views are. Sizes are dp: the canvas is
// 360 units wide whatever the screen.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/ads/test_ad_network.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gp::ads {

class AdViews {
 public:
  explicit AdViews(Engine& engine) : engine_(engine) {}
  AdViews(const AdViews&) = delete;
  AdViews& operator=(const AdViews&) = delete;

  void ShowBanner(std::uint64_t id, const TestAdNetwork::ShownBanner& banner);
  void RemoveBanner(std::uint64_t id);
  void ShowFullScreen(AdFormat format, const std::string& adUnitId, std::function<void()> onClose,
                      std::function<void()> onClick);
  // The line under a rewarded ad's title ("Reward in 3 s", "Reward earned").
  void SetRewardLine(const std::string& line);
  void RemoveFullScreen();

 private:
  GameObject& Root();
  GameObject& Panel(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 pivot, Vec2 size, Vec2 position, Color color);
  Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size,
              Color color);

  Engine& engine_;
  Ref<GameObject> root_;
  std::map<std::uint64_t, Ref<GameObject>> banners_;
  Ref<GameObject> fullScreen_;
  Ref<Text> rewardLine_;
};

}  // namespace gp::ads
