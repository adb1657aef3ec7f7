/*
 * Builds test ads out of ordinary interface objects: coloured panels, centred labels and buttons,
 * all hung from one canvas that is made on first use. Showing a banner or a full-screen ad first
 * removes the view that held its place, so a banner id has one view and a single full-screen ad is
 * tracked at a time. Views are reached later through Refs that are tested before use: a missing
 * canvas is rebuilt, a missing view is skipped. Nothing here decides when an ad opens or closes;
 * taps are handed to the callbacks given to ShowFullScreen.
 */
#include "platform/ads/ad_views.h"

#include <string>

namespace gp::ads {
namespace {

constexpr float kCanvasWidth = 360;
constexpr int kCanvasOrder = 30000;  // above every other native canvas

const Color kBannerColour{0.16f, 0.45f, 0.86f, 1};
const Color kScrimColour{0.05f, 0.06f, 0.1f, 0.72f};
const Color kCardColour{0.98f, 0.96f, 0.9f, 1};
const Color kCloseColour{0.2f, 0.2f, 0.22f, 1};
const Color kWhite = Color::White();
const Color kInk{0.12f, 0.12f, 0.16f, 1};

struct Anchor {
  Vec2 anchor;
  Vec2 pivot;
};

// Anchor and pivot are the same point, so the view's own corner or edge midpoint lies flush on the
// matching one of the screen: Top gives (0.5, 1) for both. y grows upwards, with 0 at the bottom
// edge. Center leaves the switch and shares the final return.
Anchor AnchorOf(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return {{0.5f, 1}, {0.5f, 1}};
    case AdPosition::Bottom:
      return {{0.5f, 0}, {0.5f, 0}};
    case AdPosition::TopLeft:
      return {{0, 1}, {0, 1}};
    case AdPosition::TopRight:
      return {{1, 1}, {1, 1}};
    case AdPosition::BottomLeft:
      return {{0, 0}, {0, 0}};
    case AdPosition::BottomRight:
      return {{1, 0}, {1, 0}};
    case AdPosition::Center:
      break;
  }
  return {{0.5f, 0.5f}, {0.5f, 0.5f}};
}

const char* TitleOf(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Test Interstitial";
    case AdFormat::Rewarded:
      return "Test Rewarded Ad";
    case AdFormat::AppOpen:
      return "Test App Open Ad";
    case AdFormat::Banner:
      break;
  }
  return "Test Ad";
}

}  // namespace

GameObject& AdViews::Root() {
  if (GameObject* live = root_.Get()) return *live;
  GameObject& root = engine_.CreateGameObject("Test Ad Network");
  root.SetLayer(5);  // "UI"
  Canvas& canvas = root.AddComponent<Canvas>();
  // A phone's ad views lie above the game's surface: on screen, never in its captures.
  canvas.overlayLayer = OverlayLayer::Native;
  canvas.sortingOrder = kCanvasOrder;
  // The height of 640 has no say in the scale, because the match set below goes wholly by width.
  canvas.referenceResolution = Vec2(kCanvasWidth, 640);
  canvas.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  canvas.matchWidthOrHeight = 0;  // one unit is one dp of a 360 dp wide screen
  engine_.DontDestroyOnLoad(root);
  root_ = RefTo(&root);
  return root;
}

// With equal anchors, size is the panel's own size. With anchors apart it is added to the span
// between them, so Vec2(0) fills the span exactly, as the scrim does.
GameObject& AdViews::Panel(GameObject& parent, const std::string& name, Vec2 anchorMin,
                           Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position, Color color) {
  GameObject& object = parent.CreateChild(name);
  object.SetLayer(5);
  object.AddComponent<RectTransform>().Set(anchorMin, anchorMax, pivot, size, position);
  object.AddComponent<Image>().color = color;
  return object;
}

// The label spans its whole parent and takes no raycasts, so a tap on the text goes to the panel
// behind it.
Text& AdViews::Label(GameObject& parent, const std::string& name, const std::string& text,
                     float size, Color color) {
  GameObject& object = parent.CreateChild(name);
  object.SetLayer(5);
  object.AddComponent<RectTransform>().Set(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0));
  Text& label = object.AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  return label;
}

// Also serves as the update of a banner already up: the old view is dropped and a new one built
// from the current values.
void AdViews::ShowBanner(std::uint64_t id, const TestAdNetwork::ShownBanner& banner) {
  RemoveBanner(id);
  const Vec2 size(static_cast<float>(banner.size.width), static_cast<float>(banner.size.height));
  Anchor at = AnchorOf(banner.position);
  Vec2 position(0);
  if (banner.custom) {
    // A custom position counts from the top-left corner with y downwards, while the canvas's y
    // grows upwards, hence the minus sign: x 10, y 50 becomes the offset (10, -50).
    at = {{0, 1}, {0, 1}};
    position = Vec2(static_cast<float>(banner.x), -static_cast<float>(banner.y));
  }
  GameObject& view =
      Panel(Root(), "Ad Banner", at.anchor, at.anchor, at.pivot, size, position, kBannerColour);
  // A 320 x 50 banner gets 14 unit text, a 300 x 250 one gets 22.
  const float line = banner.size.height >= 100 ? 22.0f : 14.0f;
  Label(
      view, "Ad Banner Label",
      "Test Ad  " + std::to_string(banner.size.width) + " x " + std::to_string(banner.size.height),
      line, kWhite);
  banners_[id] = RefTo(&view);
}

// An unknown id is ignored, which lets ShowBanner call this before the first view exists. The
// entry is erased even if its view has already gone.
void AdViews::RemoveBanner(std::uint64_t id) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  if (GameObject* view = it->second.Get()) engine_.Destroy(*view);
  banners_.erase(it);
}

// Card and close button both hang from the scrim, so RemoveFullScreen has just that one object to
// destroy. Neither button takes the view down by itself; that is left to what onClose does.
void AdViews::ShowFullScreen(AdFormat format, const std::string& adUnitId,
                             std::function<void()> onClose, std::function<void()> onClick) {
  RemoveFullScreen();
  GameObject& scrim =
      Panel(Root(), "Ad Full Screen", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0), kScrimColour);
  GameObject& card = Panel(scrim, "Ad Creative", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(300, 420),
                           Vec2(0), kCardColour);
  card.AddComponent<Button>().onClick.AddListener(std::move(onClick));
  GameObject& title = Panel(card, "Ad Title", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 80),
                            Vec2(0), kBannerColour);
  // The title bar covers the top of the card, so it must let taps through for them to count as
  // clicks on the card.
  title.GetComponent<Image>()->raycastTarget = false;
  Label(title, "Ad Title Label", TitleOf(format), 26, kWhite);
  GameObject& body = card.CreateChild("Ad Body");
  body.AddComponent<RectTransform>().Set(Vec2(0, 0.3f), Vec2(1, 0.75f), Vec2(0.5f), Vec2(-24, 0));
  Label(body, "Ad Body Label", "This is a test ad.\n" + adUnitId, 14, kInk);
  GameObject& reward = card.CreateChild("Ad Reward");
  reward.AddComponent<RectTransform>().Set(Vec2(0, 0.05f), Vec2(1, 0.25f), Vec2(0.5f), Vec2(0));
  // Starts empty and is filled by SetRewardLine; for formats without a reward it stays blank.
  rewardLine_ = RefTo(&Label(reward, "Ad Reward Label", "", 22, kInk));
  GameObject& close = Panel(scrim, "Ad Close Button", Vec2(1, 1), Vec2(1, 1), Vec2(1, 1),
                            Vec2(44, 44), Vec2(-12, -12), kCloseColour);
  close.AddComponent<Button>().onClick.AddListener(std::move(onClose));
  Label(close, "Ad Close Label", format == AdFormat::AppOpen ? ">" : "X", 24, kWhite);
  fullScreen_ = RefTo(&scrim);
}

void AdViews::SetRewardLine(const std::string& line) {
  if (Text* label = rewardLine_.Get()) label->text = line;
}

// The Refs are reset along with the view, so a later SetRewardLine does nothing until another ad
// is shown.
void AdViews::RemoveFullScreen() {
  if (GameObject* view = fullScreen_.Get()) engine_.Destroy(*view);
  fullScreen_.Reset();
  rewardLine_.Reset();
}

}  // namespace gp::ads
