// How a product places the gem art: the move-in of a keychain product, the keychain draw,
// the placing by the kind's template and the finish of a keychain level.
#include <cmath>
#include <string>

#include "audio/sound_manager.h"
#include "flow/placing_description.h"
#include "flow/player_controller.h"
#include "flow/product_info.h"
#include "flow/ui_manager.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tween.h"

namespace gp {
namespace {

// Durations in seconds of the two tweens that GemsObjectPlacingArea starts together; they may
// differ, so one can end before the other.
struct PlacingTimes {
  float move;
  float turn;
};

// Per product kind: the seconds of the slide and of the turn.
PlacingTimes TimesOf(std::int32_t kind) {
  if (kind == 0) return {3, 1};
  if (kind == 1 || kind == 2) return {0, 0};
  return {1, 1};
}

// Brings an angle into the range 0 up to but not including 360: -90 becomes 270 and 720 becomes 0.
// The last check is for a tiny negative remainder, which can round to exactly 360 when 360 is
// added.
float Normalised(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

// Copies the kind and the gem art from the level controller. Kinds below 3 stop there, while
// keychain kinds go on to the slide, whose completion calls GemsObjectPlacingArea.
void ProductInfo::Start() {
  PlayerController* level = PlayerController::Instance.Get();
  if (!level) return;
  ProductNum = level->RandomEndProductDemand;
  CurrentGmmObj = level->CurrentGemArt;
  if (ProductNum < 3) return;
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySingle(sound->ProductMoveIn);
  Tweens::LocalMove(transform(), _ProductMove, 1)
      .SetEase(Ease::Linear)
      .OnComplete([self = Ref<ProductInfo>(this)] {
        if (ProductInfo* product = self.Get()) product->GemsObjectPlacingArea();
      });
  // Drawn while the one-second slide is still running, so the position is settled when
  // GemsObjectPlacingArea uses it to choose the template.
  randomKeychainPos = Random::Range(0, static_cast<int>(MobilePhoneKeychainsGemsHolders.size()));
  // Every position other than 0 shares keychain 1, so position 2 also shows entry 1.
  const std::size_t shown = randomKeychainPos == 0 ? 0 : 1;
  if (shown < MobilePhoneKeychains.size()) {
    if (GameObject* keychain = MobilePhoneKeychains[shown].Get()) keychain->SetActive(true);
  } else {
    Log::Error("ProductInfo: there is no keychain " + std::to_string(shown) + " to show");
  }
}

GameObject* ProductInfo::PlacingTemplate() const {
  PlacingDescription* description = PlacingDescription::Instance.Get();
  const auto* list = description ? description->ListOfKind(ProductNum) : nullptr;
  if (!list) return nullptr;
  // Only kind 3 has a template per drawn position: position 2 takes entry 2 there, while kind 4
  // takes entry 0 whatever was drawn.
  const std::size_t entry = ProductNum == 3 ? static_cast<std::size_t>(randomKeychainPos) : 0;
  if (entry >= list->size()) {
    Log::Error("GemsObjectPlacingArea: the placing list of product kind " +
               std::to_string(ProductNum) + " has no entry " + std::to_string(entry));
    return nullptr;
  }
  return (*list)[entry].Get();
}

// The template is only read: the art takes its scale at once, then its position and rotation
// through two parallel tweens.
void ProductInfo::GemsObjectPlacingArea() {
  GameObject* art = CurrentGmmObj.Get();
  GameObject* pose = PlacingTemplate();
  if (!art || !pose) return;
  const PlacingTimes times = TimesOf(ProductNum);
  if (ProductNum >= 3) {
    if (PlayerController* level = PlayerController::Instance.Get(); level && level->CurrentGemArt) {
      if (auto* collider = level->CurrentGemArt->GetComponent<BoxCollider>())
        collider->SetEnabled(true);
    }
  }
  const Transform& target = pose->transform();
  art->transform().SetLocalScale(target.localScale());
  auto slide = Tweens::LocalMove(art->transform(), target.localPosition(), times.move);
  slide.SetEase(Ease::Linear);
  if (ProductNum >= 3) {
    // The finish hangs on the slide, not on the turn. The callback holds a Ref and looks it up
    // again, so nothing runs if the product is gone by then.
    slide.OnComplete([self = Ref<ProductInfo>(this)] {
      if (ProductInfo* product = self.Get()) product->AllKeychainPlaced();
    });
  }
  const Vec3 euler = target.localEulerAngles();
  Tweens::LocalRotate(art->transform(),
                      Vec3(Normalised(euler.x), Normalised(euler.y), Normalised(euler.z)),
                      times.turn, RotateMode::Fast)
      .SetEase(Ease::Linear);
}

// The camera and the UI are checked separately, so the finish sequence starts even when there is
// no camera to resize.
void ProductInfo::AllKeychainPlaced() {
  if (PlayerController* level = PlayerController::Instance.Get(); level && level->MainCamera) {
    if (auto* camera = level->MainCamera->GetComponent<Camera>()) camera->orthographicSize = 180;
  }
  if (UIManager* ui = UIManager::Instance.Get()) ui->FinishPanelActivation();
}

}  // namespace gp
