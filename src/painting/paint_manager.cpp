/*
 * Turns pointer and wheel input into stick movement and number-label visibility. On each frame
 * Update handles press, hold and release in that order; a hold casts a ray, and the hit either
 * moves the stick through FollowHit or, with two or more touches, goes to HideTeXtOrNot. The
 * mouseDown flag links the steps: a press sets it, and the first FollowHit after that uses it to
 * place the stick and then clears it. LateUpdate sends wheel frames to the same zoom check.
 */
#include "painting/paint_manager.h"

#include <string>

#include "flow/ui_manager.h"
#include "platform/gestures.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace gp {
namespace {

// The bit of the culling mask that draws the number labels (the "Water" layer).
std::uint32_t LabelBit() {
  // The modulo keeps the shift below 32, where it is defined: layer 4 gives the mask 16, and a
  // negative number such as -1 would give bit 31.
  return 1u << (static_cast<unsigned>(LayerMask::NameToLayer("Water")) % 32u);
}

void SwitchDrag(GameObject& stick, bool on) {
  if (auto* drag = stick.GetComponent<DragToMove>()) drag->SetEnabled(on);
}

// The first-zoom selection of group 0, with the palette marking group 0's button so
// that it shows the colour the board and the stick now paint.
void SelectFirstColour(UIManager* ui) {
  if (!ui) return;
  ui->enableItems(0);
  ui->MarkPaletteButton(0);
}

}  // namespace

GP_REGISTER_COMPONENT(PaintManager);

void PaintManager::Fields(FieldVisitor& v) {
  Field(v, "bottel", bottel);
  Field(v, "nextmodel", nextmodel);
  Field(v, "DoneBtn", DoneBtn);
  Field(v, "bottelMAt", bottelMAt);
  Field(v, "bottelSound", bottelSound);
  Field(v, "paintColor", paintColor);
  Field(v, "sprayPrticles", sprayPrticles);
  Field(v, "anim", anim);
  Field(v, "mouseDown", mouseDown);
  Field(v, "EnableFirst", EnableFirst);
  Field(v, "ShowUI", ShowUI);
  Field(v, "Counter", Counter);
  Field(v, "offset", offset);
}

void PaintManager::Operations(OperationList& list) {
  list.Add("ActivityComplete", [this] { ActivityComplete(); });
  list.Add("ActivityDoneBtn", [this] { ActivityDoneBtn(); });
}

void PaintManager::Update() {
  const EventSystem& events = EventSystem::current();
  // While a UI object is selected or the pointer is over the UI, the whole frame is ignored, so
  // pressing a button does not move the stick.
  if (events.currentSelectedGameObject() || events.IsPointerOverGameObject()) return;
  if (Input::GetMouseButtonDown(0)) {
    mouseDown = true;
    if (ParticleBurst* spray = sprayPrticles.Get()) {
      spray->gameObject().SetActive(true);
      spray->Play();
    }
  }
  // Must come after the press handling, because FollowHit needs mouseDown to be set already in
  // order to place the stick.
  if (Input::GetMouseButton(0)) RayCaster();
  if (Input::GetMouseButtonUp(0)) {
    if (ParticleBurst* spray = sprayPrticles.Get()) {
      spray->gameObject().SetActive(false);
      spray->Stop();
    }
    mouseDown = false;
    if (GameObject* stick = bottel.Get()) SwitchDrag(*stick, false);
  }
}

void PaintManager::LateUpdate() {
  // On the desktop the wheel zooms the camera without a second finger; its frames count
  // as pinch frames, after the zoom has taken effect.
  if (Input::mouseScrollDelta() != 0) HideTeXtOrNot();
}

void PaintManager::RayCaster() {
  const Camera* camera = Camera::main();
  if (!camera) return;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit, Physics::kInfinity,
                        LayerMask::kDefaultRaycastLayers))
    return;
  const int touches = Input::touchCount();
  Log::Info(std::to_string(touches));
  // The touches are counted only after the ray has hit something, so a pinch changes the labels
  // only while the pointer is over a collider.
  if (touches >= 2) {
    HideTeXtOrNot();
    return;
  }
  const GameObject* target = hit.gameObject();
  if (!target->CompareTag("Item") && !target->CompareTag("Respawn")) return;
  ++Counter;
  if (SimpleAnimation* animation = anim.Get()) animation->Play();
  if (bottel) FollowHit(hit.point);
}

// The first hit after a press puts the stick at the hit and turns its drag component on. Every
// call then sets y and z from the hit but keeps the stick's current x. With the default offset, a
// press at (2, 0, 5) puts the stick at (2, 1.5, 4.6).
void PaintManager::FollowHit(const Vec3& point) {
  GameObject& stick = *bottel;
  Transform& t = stick.transform();
  if (mouseDown) {
    t.SetPosition(Vec3(point.x, point.y + 1.5f, point.z - 0.4f));
    SwitchDrag(stick, true);
    mouseDown = false;
  }
  t.SetPosition(Vec3(t.position().x, point.y + offset.x, point.z - offset.y));
}

// A camera size of exactly 100 still counts as zoomed out. Only the label layer's bit of the
// culling mask is changed, so the other layers keep their visibility.
bool PaintManager::HideTeXtOrNot() {
  Camera* camera = Camera::main();
  if (!camera) return false;
  if (camera->orthographicSize >= 100) {
    camera->cullingMask &= ~LabelBit();
    return false;
  }
  camera->cullingMask |= LabelBit();
  // Two flags guard the automatic selection of group 0. FirstTime is kept in Settings and also
  // decides whether the movement hint is shown; once it is set, EnableFirst allows one selection
  // per component, without the hint.
  const std::int32_t firstTime = Settings::GetInt("FirstTime", 0);
  UIManager* ui = UIManager::Instance.Get();
  if (GameObject* done = ui ? ui->DoneBtn.Get() : nullptr) done->SetActive(false);
  if (firstTime == 0) {
    SelectFirstColour(ui);
    if (GameObject* hint = ui ? ui->Indication.Get() : nullptr) hint->SetActive(true);
    StartCoroutine(TurnOffMoveIndication());
    Settings::SetInt("FirstTime", 1);
  } else if (EnableFirst) {
    SelectFirstColour(ui);
    EnableFirst = false;
  }
  return true;
}

Routine PaintManager::TurnOffMoveIndication() {
  co_await WaitForSeconds(10);
  // The UI manager is looked up again after the wait, since it may have gone during those ten
  // seconds.
  UIManager* ui = UIManager::Instance.Get();
  if (GameObject* hint = ui ? ui->Indication.Get() : nullptr) hint->SetActive(false);
}

void PaintManager::BottelSelection(std::int32_t i) {
  const auto index = static_cast<std::size_t>(i);
  if (!bottelMAt || i < 0 || index >= paintColor.size()) {
    Log::Error("BottelSelection: there is no stick material or no tint " + std::to_string(i));
    return;
  }
  // The material is shared, so everything that draws with this same object changes colour too.
  bottelMAt->color = paintColor[index];
}

void PaintManager::ActivityComplete() {
  if (GameObject* next = nextmodel.Get()) next->SetActive(true);
  gameObject().SetActive(false);
}

void PaintManager::ActivityDoneBtn() {
  if (GameObject* done = DoneBtn.Get()) done->SetActive(true);
  StartCoroutine("end", end());
}

Routine PaintManager::end() {
  co_await WaitForSeconds(0.1);
}

}  // namespace gp
