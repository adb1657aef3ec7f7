/*
 * Runs the loading bar as a tween restarted on each enable. The tween drives loadValue, each
 * update copies it to the image and may ask for an ad, and completion resets the bar and the ad
 * flag for the next showing before handing over to the character and camera.
 */
#include "flow/loading_canvas.h"

#include "ads/ads_manager.h"
#include "flow/ui_manager.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gp {

GP_REGISTER_COMPONENT(LoadingCanvas);

void LoadingCanvas::Fields(FieldVisitor& v) {
  Field(v, "loadValue", loadValue);
  Field(v, "oneTimeAdShow", oneTimeAdShow);
  Field(v, "loadingpanel", loadingpanel);
  Field(v, "fillbar", fillbar);
  Field(v, "Character", Character);
  Field(v, "i", i);
}

void LoadingCanvas::OnEnable() {
  StartLoading();
}

float LoadingCanvas::Fill() {
  GameObject* bar = fillbar.Get();
  Image* image = bar ? bar->GetComponent<Image>() : nullptr;
  return image ? image->fillAmount : 0.0f;
}

void LoadingCanvas::SetFill(float amount) {
  GameObject* bar = fillbar.Get();
  if (Image* image = bar ? bar->GetComponent<Image>() : nullptr) image->fillAmount = amount;
}

void LoadingCanvas::StartLoading() {
  // Starts from the fill the image has now, or from 0 without an image.
  loadValue = Fill();
  Tweens::Float([this] { return loadValue; }, [this](float value) { loadValue = value; }, 1.0f,
                kSeconds)
      .SetEase(Ease::Linear)
      .SetTarget(gameObject())
      .OnUpdate([this] { OnUpdateValue(); })
      .OnComplete([this] { OnCompletedLoading(); });
}

void LoadingCanvas::OnUpdateValue() {
  SetFill(loadValue);
  // During the first loading j is still 0, so no ad is asked for. The flag is set even without an
  // ads manager, which limits this to one pass per loading.
  if (j >= 1 && loadValue >= 0.5f && !oneTimeAdShow) {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial();
    oneTimeAdShow = true;
  }
}

void LoadingCanvas::OnCompletedLoading() {
  ++j;
  SetFill(0);
  oneTimeAdShow = false;
  if (GameObject* character = Character.Get(); character && character->activeInHierarchy()) {
    if (auto* animator = character->GetComponent<SimpleAnimation>()) animator->SetEnabled(true);
  }
  if (UIManager* ui = UIManager::Instance.Get(); ui && ui->IsSceneStart) {
    ui->StartCameraAdjustemt();
    ui->IsSceneStart = false;
  }
  if (GameObject* panel = loadingpanel.Get()) panel->SetActive(false);
}

}  // namespace gp
