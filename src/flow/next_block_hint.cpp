/*
 * Turns a request for a hint into a camera move, a zoom and a pulse on one block's marker.
 * ShowNextBlock has HintGroup choose the colour group, takes that group's waiting block nearest
 * the middle of OpenView, selects the colour if needed and starts two tweens on the camera. When
 * the zoom tween completes, it switches the label layer and calls Pulse. The tween handles and the
 * saved marker scale are shared between calls, so a new hint first stops what the last one left
 * running.
 */
#include "flow/next_block_hint.h"

#include <algorithm>
#include <limits>

#include "flow/hint_view.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/dimond_btn_controller.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "painting/per_block_data.h"
#include "platform/gestures.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace gp {

GP_REGISTER_COMPONENT(NextBlockHint);

namespace {

// The camera sizes below which the number labels are drawn, as a pinch zoom shows them.
constexpr float kLabelsBelowSize = 100;

// An empty reference, or an object without PerBlockData, counts as not waiting. Callers may
// therefore use a block that passes without another null check.
bool Waiting(const Ref<GameObject>& block) {
  const GameObject* object = block.Get();
  const auto* record = object ? object->GetComponent<PerBlockData>() : nullptr;
  return record && !record->isPlayed;
}

bool HasWaiting(const BlocksData& group) {
  return std::any_of(group.Block.begin(), group.Block.end(), Waiting);
}

// A block is live while its collision box is on: its colour is selected.
bool Live(const GameObject& block) {
  const auto* box = block.GetComponent<BoxCollider>();
  return box && box->enabled();
}

// The camera of the work view, while its touch controls are on.
Camera* WorkCamera() {
  PlayerController* level = PlayerController::Instance.Get();
  GameObject* object = level ? level->MainCamera.Get() : nullptr;
  auto* pan = object ? object->GetComponent<CameraPan>() : nullptr;
  if (!pan || !pan->enabled()) return nullptr;
  return object->GetComponent<Camera>();
}

// Picks the group on the palette as a press on its button does.
void SelectOnPalette(int group) {
  UIManager* ui = UIManager::Instance.Get();
  if (!ui) return;
  // A negative group becomes a huge index here, so it fails the size test below and ends in the
  // enableItems branch.
  const auto p = static_cast<std::size_t>(group);
  GameObject* button = p < ui->SelectionBtns.size() ? ui->SelectionBtns[p].Get() : nullptr;
  if (auto* controller = button ? button->GetComponent<DimondBtnController>() : nullptr) {
    controller->ClickDiomondBtn();
  } else {
    // With no button for the group, or one without its controller, the group is enabled directly.
    ui->enableItems(group);
  }
}

// Distances are in screen pixels, with the depth dropped, because the point is a place on the
// screen. On a tie the earlier block in the list wins; nullptr means that no block of the group
// waits.
GameObject* NearestWaiting(const BlocksData& group, const Camera& camera, Vec2 point) {
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const Ref<GameObject>& block : group.Block) {
    if (!Waiting(block)) continue;
    const Vec2 at = Vec2(camera.WorldToScreenPoint(block->transform().position()));
    const float distance = glm::distance(at, point);
    if (distance < best) {
      best = distance;
      nearest = block.Get();
    }
  }
  return nearest;
}

void ShowLabelsFor(Camera& camera, float size) {
  // The remainder keeps the shift within 0 to 31, since shifting a 32-bit value further is
  // undefined.
  const std::uint32_t bit = 1u << (static_cast<unsigned>(LayerMask::NameToLayer("Water")) % 32u);
  // The test is strict: a size of 70 shows the labels, a size of exactly 100 hides them.
  if (size < kLabelsBelowSize) {
    camera.cullingMask |= bit;
  } else {
    camera.cullingMask &= ~bit;
  }
}

}  // namespace

std::optional<int> HintGroup(const ImageManager& board, int selected) {
  const int count = static_cast<int>(board.blockData.size());
  // An empty board has to leave here: the clamp below would get an upper limit of -1, and the
  // remainder a divisor of 0.
  if (count == 0) return std::nullopt;
  const int start = std::clamp(selected, 0, count - 1);
  for (int step = 0; step < count; ++step) {
    // Wraps past the last group: with 5 groups and 3 selected, the order is 3, 4, 0, 1, 2.
    const int g = (start + step) % count;
    if (HasWaiting(board.blockData[static_cast<std::size_t>(g)])) return g;
  }
  return std::nullopt;
}

void NextBlockHint::Fields(FieldVisitor& v) {
  Field(v, "obstacles", obstacles);
  Field(v, "zoomSize", zoomSize);
  Field(v, "moveSeconds", moveSeconds);
  Field(v, "pulseScale", pulseScale);
  Field(v, "pulseSeconds", pulseSeconds);
  Field(v, "pulses", pulses);
  Field(v, "edgeMargin", edgeMargin);
}

void NextBlockHint::Operations(OperationList& list) {
  list.Add("ShowNextBlock", [this] { ShowNextBlock(); });
}

void NextBlockHint::Update() {
  if (Input::GetKeyDown(KeyCode::H)) ShowNextBlock();
}

// Worked out anew on each call, so an obstacle counts only while it is shown; one hidden through
// its parent leaves its area open.
UiRect NextBlockHint::OpenView() const {
  const Engine& e = engine();
  std::vector<UiRect> covers;
  for (const Ref<GameObject>& obstacle : obstacles) {
    GameObject* object = obstacle.Get();
    if (object && object->activeInHierarchy())
      covers.push_back(ResolvePlacement(*object).ScreenBounds());
  }
  return OpenScreenArea({Vec2(0), Vec2(e.screenWidth(), e.screenHeight())}, covers);
}

// Each return of false comes before SelectOnPalette, the first call that changes anything. A new
// check belongs above that call too, or a refused hint would leave the palette changed.
bool NextBlockHint::ShowNextBlock() {
  Camera* camera = WorkCamera();
  const GameController* game = GameController::Instance.Get();
  ImageManager* board = ImageManager::Instance.Get();
  if (!camera || !game || !board) return false;
  const std::optional<int> group = HintGroup(*board, game->CurrColorNum);
  if (!group) return false;
  const BlocksData& blocks = board->blockData[static_cast<std::size_t>(*group)];

  const UiRect open = OpenView();
  const Vec2 middle = (open.min + open.max) * 0.5f;
  GameObject* block = NearestWaiting(blocks, *camera, middle);
  if (!block) return false;
  // A matching colour number is not enough: the block's collision box may still be off, and then
  // the group is selected again.
  if (*group != game->CurrColorNum || !Live(*block)) SelectOnPalette(*group);

  GameObject& cameraObject = camera->gameObject();
  const auto* zoom = cameraObject.GetComponent<CameraPinchZoom>();
  const float minSize = zoom ? zoom->minSize : 1;
  const float maxSize = zoom ? std::max(zoom->maxSize, minSize) : camera->orthographicSize;
  // Zooms in but not out, unless the limits ask for it: with limits 20 to 200 and zoomSize 70, a
  // camera at 120 goes to 70 and one at 50 stays. Where there is a pinch zoom, the std::max above
  // keeps its upper limit from falling below the lower one, as std::clamp requires.
  const float size = std::clamp(std::min(camera->orthographicSize, zoomSize), minSize, maxSize);
  const auto* constraint = cameraObject.GetComponent<CameraConstraint>();
  const CameraPlan plan =
      PlanCameraFor(*camera, block->transform().position(), middle, Inset(open, edgeMargin), size,
                    maxSize, constraint && constraint->enabled() ? constraint : nullptr);

  // Tweens of an earlier hint must end first, or two of them would write the same camera position
  // and size. StopPulse also gives the earlier marker its scale back.
  move_->Kill();
  zoom_->Kill();
  StopPulse();
  *shown_ = Ref<GameObject>(block);
  *move_ = Tweens::LocalMove(cameraObject.transform(), plan.localPosition, moveSeconds)
               .SetEase(Ease::OutCubic)
               .SetTarget(cameraObject);
  // The tweens live on the camera; the hint and the block may go before they end.
  Ref<NextBlockHint> self(this);
  Ref<Camera> lens(camera);
  Ref<GameObject> target(block);
  *zoom_ = Tweens::Float([lens] { return lens ? lens->orthographicSize : 0.0f; },
                         [lens](float value) {
                           if (lens) lens->orthographicSize = value;
                         },
                         plan.size, moveSeconds)
               .SetEase(Ease::OutCubic)
               .SetTarget(cameraObject)
               .OnComplete([self, lens, target, finalSize = plan.size] {
                 // Uses the planned size, once the zoom has ended. The labels need only the
                 // camera, while the pulse also needs the hint and the block to exist still.
                 if (lens) ShowLabelsFor(*lens, finalSize);
                 GameObject* shown = target.Get();
                 if (self && shown) self->Pulse(*shown);
               });
  return true;
}

void NextBlockHint::Pulse(GameObject& block) {
  // Must come before the scale is saved below: a marker caught halfway through a pulse would
  // otherwise have its enlarged scale recorded as its own.
  StopPulse();
  const auto* record = block.GetComponent<PerBlockData>();
  GameObject* marker = record ? record->Image.Get() : nullptr;
  if (!marker) return;
  // The marker sprite plays its own gentle scale animation; the pulse scales what holds it.
  Transform* holder = marker->transform().parent();
  // A marker without a parent is scaled itself.
  GameObject& pulsed = holder ? holder->gameObject() : *marker;
  *pulsed_ = Ref<GameObject>(&pulsed);
  *pulsedScale_ = pulsed.transform().localScale();
  // Growing and shrinking back are two loops, so 3 pulses make 6 loops of 0.25 s, 1.5 s in all.
  // The even count ends at the starting scale, and a count of 0 or less still gives one pulse.
  Ref<NextBlockHint> self(this);
  *pulse_ = Tweens::Scale(pulsed.transform(), *pulsedScale_ * pulseScale, pulseSeconds)
                .SetEase(Ease::InOutSine)
                .SetLoops(std::max(1, pulses) * 2, LoopType::Yoyo)
                .SetTarget(pulsed)
                .OnComplete([self] {
                  if (self) self->RestorePulsed();
                });
}

void NextBlockHint::StopPulse() {
  // The tween is stopped before the scale is restored, so that it cannot write over the restored
  // value.
  pulse_->Kill();
  RestorePulsed();
}

// Clearing the reference makes a second call do nothing, so a scale set later by other code is not
// overwritten. If the object is gone, only the reference is cleared.
void NextBlockHint::RestorePulsed() {
  if (GameObject* pulsed = pulsed_->Get()) pulsed->transform().SetLocalScale(*pulsedScale_);
  pulsed_->Reset();
}

}  // namespace gp
