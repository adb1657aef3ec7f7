// The finish sequence of UIManager: the product turns into its capture pose, the screen
// is photographed into the gallery, sparkles and confetti burst, the product spins and
// the finish panel opens while the product settles into its display pose.
#include <array>

#include "audio/sound_manager.h"
#include "capture/gallery_controller.h"
#include "flow/player_controller.h"
#include "flow/product_info.h"
#include "flow/ui_manager.h"
#include "platform/tween.h"

namespace gp {

namespace {

struct DisplayPose {
  Vec3 position;
  Vec3 scale;
};

// By product kind: 0 phone, 1 bag, 2 book, 3 to 5 their keychains.
constexpr std::array<DisplayPose, 6> kDisplayPoses{{
    {{0, -4.8f, 22}, {1, 1, 1}},
    {{0, 11, 0}, {1.5f, 1.5f, 1.5f}},
    {{0, 28.5f, 19}, {1.2f, 1.2f, 1.2f}},
    {{0, 27.2f, 22}, {1, 1, 1}},
    {{0, 11, 0}, {1.5f, 1.5f, 1.5f}},
    {{0, 28.5f, 19}, {1.2f, 1.2f, 1.2f}},
}};

constexpr Vec3 kBookKeychainSlide{33, 0, 0};
constexpr Vec3 kBookKeychainTurn{0, -137.789f, 0};

// The turn of the product as the sequence starts.
Vec3 FinishTurn(int kind) {
  switch (kind) {
    case 1:
    case 5:
      return {0, 180, 0};
    case 4:
      return {0, -123.924f, 0};
    default:
      return {0, 0, 0};
  }
}

bool HasDisplayPose(int kind) {
  return kind >= 0 && kind < static_cast<int>(kDisplayPoses.size());
}

}  // namespace

void UIManager::FinishPanelActivation() {
  ProductInfo* info = ProductInfo::Instance.Get();
  PlayerController* player = PlayerController::Instance.Get();
  GameObject* main = info ? info->MainProduct.Get() : nullptr;
  GameObject* product = player ? player->CurrentProduct.Get() : nullptr;
  if (!main || !product) {
    Log::Error("FinishPanelActivation: there is no end product to present");
    return;
  }
  Tweens::LocalMove(main->transform(), info->_ProductMoveForSS, 1).SetEase(Ease::Linear);
  const Vec3 capturePose = info->randomKeychainPos != 0 ? info->_ProductRotateForSS : Vec3(0);
  Ref<UIManager> self(this);
  Tweens::LocalRotate(main->transform(), capturePose, 1, RotateMode::Fast)
      .SetEase(Ease::Linear)
      .OnComplete([self] {
        if (UIManager* ui = self.Get()) ui->TakeSS();
      });
  const int kind = player->RandomEndProductDemand;
  Tweens::LocalRotate(product->transform(), FinishTurn(kind), 1, RotateMode::Fast)
      .SetEase(Ease::Linear);
  if (kind == 5) {
    Tweens::LocalMove(product->transform(), kBookKeychainSlide, 1).SetEase(Ease::Linear);
    // Started later, this turn is the one the book keychain ends in.
    Tweens::LocalRotate(product->transform(), kBookKeychainTurn, 1, RotateMode::Fast)
        .SetEase(Ease::Linear);
  }
}

AsyncTask UIManager::TakeSS() {
  // The routine belongs to no object: after each wait it goes on only while this
  // screen flow (its scene) is still there.
  const Ref<UIManager> self(this);
  co_await Delay(2000);
  if (!self.Get()) co_return;
  if (GalleryController* gallery = GalleryController::instance.Get()) {
    gallery->StartCoroutine(gallery->TakeScreenShotCamera());
  } else {
    Log::Error("TakeSS: there is no gallery to capture the finished product into");
  }

  co_await Delay(2000);
  UIManager* ui = self.Get();
  if (!ui) co_return;
  ui->AddConfetti();
  if (ProductInfo* info = ProductInfo::Instance.Get(); info && info->MainProduct.Get()) {
    Tweens::LocalRotate(info->MainProduct->transform(), {0, 360, 0}, 5, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
  }

  co_await Delay(5000);
  ui = self.Get();
  if (!ui) co_return;
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySingle(sound->FinishPanelOpen);
  ui->ShowFinishPanel();
}

void UIManager::ShowFinishPanel() {
  if (FinalSprites.empty()) {
    Log::Error("TakeSS: FinalSprites is empty; the finish panel stays closed");
    return;
  }
  const int r = Random::Range(0, static_cast<int>(FinalSprites.size()));
  if (Image* title = FinalTextImage.Get()) {
    title->sprite = FinalSprites[static_cast<std::size_t>(r)];
    title->SetNativeSize();
  }
  if (GameObject* panel = FinishPanel.Get()) panel->SetActive(true);
  PlayerController* player = PlayerController::Instance.Get();
  GameObject* product = player ? player->CurrentProduct.Get() : nullptr;
  if (!product || !HasDisplayPose(player->RandomEndProductDemand)) return;
  const DisplayPose& pose = kDisplayPoses[static_cast<std::size_t>(player->RandomEndProductDemand)];
  Tweens::LocalMove(product->transform(), pose.position, 0.5f).SetEase(Ease::Linear);
  Tweens::Scale(product->transform(), pose.scale, 0.5f).SetEase(Ease::Linear);
}

void UIManager::AddConfetti() {
  PlayerController* player = PlayerController::Instance.Get();
  ProductInfo* info = ProductInfo::Instance.Get();
  GameObject* main = info ? info->MainProduct.Get() : nullptr;
  GameObject* product = player ? player->CurrentProduct.Get() : nullptr;
  if (!main || !product) {
    Log::Error("AddConfetti: there is no end product to celebrate");
    return;
  }
  if (GameObject* sparkle = player->EndSparkle.Get()) Instantiate(*sparkle, &main->transform());
  if (GameObject* confetti = player->Confetti.Get()) Instantiate(*confetti, &product->transform());
}

}  // namespace gp
