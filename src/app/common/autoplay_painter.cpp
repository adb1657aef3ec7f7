/*
 * Paints a whole board by working through its colour groups in order: tap the group's palette
 * button, sweep the held finger over its waiting blocks, and pan when none is in reach. Two counts
 * steer it: the gems the palette still shows and the blocks not yet played. They must agree at the
 * start, and both must reach zero for a colour to count as done. Board and palette are looked up
 * again through their instances in the counting helpers, because frames run inside each gesture
 * and the board can disappear meanwhile.
 */
#include "app/common/autoplay_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/ui_manager.h"
#include "painting/dimond_btn_controller.h"
#include "painting/image_manager.h"
#include "painting/per_block_data.h"
#include "platform/render/camera.h"

namespace gp::app {

namespace {

// A missing palette, button or controller and a group past the end all give 0, the same answer as
// a colour with no gems left.
int RemainingOnPalette(std::size_t group) {
  UIManager* ui = UIManager::Instance.Get();
  if (!ui || group >= ui->SelectionBtns.size()) return 0;
  GameObject* button = ui->SelectionBtns[group].Get();
  auto* controller = button ? button->GetComponent<DimondBtnController>() : nullptr;
  return controller ? controller->ColorCountVal : 0;
}

// The gems the palette still counts on the whole board.
int RemainingOnBoard() {
  const UIManager* ui = UIManager::Instance.Get();
  int remaining = 0;
  for (std::size_t group = 0; ui && group < ui->SelectionBtns.size(); ++group)
    remaining += RemainingOnPalette(group);
  return remaining;
}

std::string Describe(const Vec3& p) {
  auto round = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  // Appended piece by piece: "(" + std::string trips g++ 12's false -Wrestrict at -O3.
  std::string text = "(";
  text += round(p.x);
  text += ", ";
  text += round(p.y);
  text += ", ";
  text += round(p.z);
  text += ")";
  return text;
}

}  // namespace

// Counts the group's blocks whose isPlayed is still false, skipping references that no longer
// resolve. Without a live board it gives 0, which also ends the stroke loop in PaintBoard.
int AutoplayPainter::Waiting(std::size_t group) const {
  const ImageManager* board = ImageManager::Instance.Get();
  if (!board || group >= board->blockData.size()) return 0;
  int waiting = 0;
  for (const Ref<GameObject>& block : board->blockData[group].Block) {
    const PerBlockData* data = block.Get() ? block->GetComponent<PerBlockData>() : nullptr;
    waiting += data && !data->isPlayed ? 1 : 0;
  }
  return waiting;
}

// The points hold for the current view only: once the camera pans or zooms they must be worked out
// again. Blocks that ScreenPointOf cannot place are left out even when reachableOnly is false.
std::vector<Vec2> AutoplayPainter::WaitingOnScreen(std::size_t group, bool reachableOnly) {
  const ImageManager* board = ImageManager::Instance.Get();
  std::vector<Vec2> points;
  if (!board || group >= board->blockData.size()) return points;
  for (const Ref<GameObject>& block : board->blockData[group].Block) {
    const PerBlockData* data = block.Get() ? block->GetComponent<PerBlockData>() : nullptr;
    if (!data || data->isPlayed) continue;
    const auto screen = ScreenPointOf(block->transform().position());
    if (screen && (!reachableOnly || TouchesWorld(engine_, *screen))) points.push_back(*screen);
  }
  return points;
}

// Placed gems are measured as the drop in the palette's total since PaintBoard began: with 256 at
// the start, 156 left and a limit of 100, 256 - 156 = 100 stops the painting.
bool AutoplayPainter::AtLimit() const {
  return gemLimit > 0 && remainingAtStart_ - RemainingOnBoard() >= gemLimit;
}

bool AutoplayPainter::StrokeOver(std::size_t group) {
  std::vector<Vec2> targets = WaitingOnScreen(group, true);
  if (targets.empty()) return false;
  // Row by row from the top, every other row backwards: a short path for the finger.
  const float row = 4;
  // Rows are 4 pixels high, and y is negated so that higher blocks sort first. A block at y = 101
  // gives floor(-25.25) = -26, an even row run left to right; one at y = 98 gives floor(-24.5) =
  // -25, run right to left. Negative odd rows leave -1 as remainder, so the test is against 0.
  std::sort(targets.begin(), targets.end(), [&](const Vec2& a, const Vec2& b) {
    const int ra = static_cast<int>(std::floor(-a.y / row));
    const int rb = static_cast<int>(std::floor(-b.y / row));
    if (ra != rb) return ra < rb;
    return (ra % 2 == 0) ? a.x < b.x : a.x > b.x;
  });
  hand_.Press(targets.front());
  for (const Vec2& target : targets) {
    // Checked before each move, so the stroke ends early at the limit but still reaches the
    // Release below.
    if (AtLimit()) break;
    hand_.MoveTo(target, 2);
  }
  hand_.Release();
  return true;
}

bool AutoplayPainter::PanTowards(std::size_t group) {
  const std::vector<Vec2> waiting = WaitingOnScreen(group, false);
  if (waiting.empty()) return false;
  // The open middle of the screen, above the palette.
  const Vec2 open(engine_.screenWidth() * 0.45f, engine_.screenHeight() * 0.55f);
  if (!TouchesWorld(engine_, open)) return false;
  // Dereferencing is sound because an empty list has already returned.
  const Vec2 nearest = *std::min_element(waiting.begin(), waiting.end(), [&](Vec2 a, Vec2 b) {
    return glm::length(a - open) < glm::length(b - open);
  });
  // The world under the fingers follows them: drag from the open middle by the way from
  // the block to it, at most a third of the screen at a time.
  Vec2 by = open - nearest;
  // On a 1080 by 1920 screen the longest drag is 360 pixels: a block 900 pixels away has its drag
  // scaled by 0.4, and later calls cover the rest.
  const float most = std::min(engine_.screenWidth(), engine_.screenHeight()) / 3.0f;
  if (glm::length(by) > most) by *= most / glm::length(by);
  const Transform* camera = Camera::main() ? &Camera::main()->transform() : nullptr;
  const Vec3 before = camera ? camera->position() : Vec3(0);
  hand_.Pan(open, open + by);
  // Judged by the camera's position, so a pan that leaves it in place, for instance held at a
  // limit, counts as no progress for the caller.
  return camera && glm::length(camera->position() - before) > 1e-3f;
}

PaintOutcome AutoplayPainter::PaintBoard() {
  PaintOutcome outcome;
  const ImageManager* board = ImageManager::Instance.Get();
  UIManager* ui = UIManager::Instance.Get();
  if (!board || !ui) {
    outcome.error = "there is no board or no palette to paint with";
    return outcome;
  }
  const std::size_t groups = board->blockData.size();
  int waitingAtStart = 0;
  for (std::size_t group = 0; group < groups; ++group)
    waitingAtStart += Waiting(group);
  remainingAtStart_ = RemainingOnBoard();
  // Every waiting block receives one gem: the palette counts as many, no more, no fewer.
  if (remainingAtStart_ != waitingAtStart) {
    outcome.error = "the palette counts " + std::to_string(remainingAtStart_) +
                    " gems to place, but " + std::to_string(waitingAtStart) + " blocks wait";
    return outcome;
  }
  for (std::size_t group = 0; group < groups; ++group) {
    if (!ImageManager::Instance.Get()) break;  // the board is gone: finished
    // Skipped only when both counts are zero; if just one is, the colour goes on and ends in one
    // of the errors below unless painting settles it.
    if (RemainingOnPalette(group) == 0 && Waiting(group) == 0) continue;
    // Runs before the button's position is read, since the callback may run frames and change what
    // is on the screen.
    if (beforeColour) beforeColour();
    GameObject* button =
        group < ui->SelectionBtns.size() ? ui->SelectionBtns[group].Get() : nullptr;
    const auto at = button ? ScreenCentreOf(*button) : std::nullopt;
    if (!at) {
      outcome.error = "colour " + std::to_string(group) + " has no palette button to pick";
      return outcome;
    }
    hand_.Tap(*at);
    // Strokes over the blocks in reach; when none is in reach, the view pans to the
    // nearest. A colour counts as stuck after passesPerColour strokes or pans that change
    // nothing.
    for (int idle = 0, moves = 0;
         idle < passesPerColour && Waiting(group) > 0 && moves < 200 && !AtLimit(); ++moves) {
      // A stroke that covers a block resets the idle count, and a pan that moves the view leaves
      // it alone. The cap of 200 moves ends a colour whose pans keep moving without ever bringing
      // a block into reach.
      const int before = Waiting(group);
      if (StrokeOver(group)) {
        idle = Waiting(group) < before ? 0 : idle + 1;
        if (betweenStrokes) betweenStrokes();
        if (!ImageManager::Instance.Get()) break;
      } else if (!PanTowards(group)) {
        ++idle;
      }
    }
    if (AtLimit()) {
      outcome.stopped = true;
      outcome.gemsPlaced = remainingAtStart_ - RemainingOnBoard();
      return outcome;
    }
    // Waiting looks the board up afresh, so a board that has gone gives 0 here and the older
    // pointer is not followed.
    if (const int left = Waiting(group); left > 0) {
      for (const Ref<GameObject>& block : board->blockData[group].Block) {
        const PerBlockData* data = block.Get() ? block->GetComponent<PerBlockData>() : nullptr;
        if (data && !data->isPlayed) {
          outcome.error = "colour " + std::to_string(group) + " is stuck with " +
                          std::to_string(left) + " gems left: the block at " +
                          Describe(block->transform().position()) + " never took a gem";
          return outcome;
        }
      }
    }
    if (RemainingOnPalette(group) > 0) {
      outcome.error = "the palette is stuck: colour " + std::to_string(group) + " shows " +
                      std::to_string(RemainingOnPalette(group)) +
                      " gems left although none of its blocks waits";
      return outcome;
    }
  }
  outcome.finished = true;
  outcome.gemsPlaced = waitingAtStart;
  return outcome;
}

}  // namespace gp::app
