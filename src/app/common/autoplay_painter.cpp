#include "app/common/autoplay_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/ui_manager.h"
#include "painting/dimond_btn_controller.h"
#include "painting/image_manager.h"
#include "painting/per_block_data.h"

namespace gp::app {

namespace {

struct Target {
  Vec2 screen;
  const PerBlockData* block;
};

int RemainingOnPalette(std::size_t group) {
  UIManager* ui = UIManager::Instance.Get();
  if (!ui || group >= ui->SelectionBtns.size()) return 0;
  GameObject* button = ui->SelectionBtns[group].Get();
  auto* controller = button ? button->GetComponent<DimondBtnController>() : nullptr;
  return controller ? controller->ColorCountVal : 0;
}

std::string Describe(const Vec3& p) {
  auto round = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "(" + round(p.x) + ", " + round(p.y) + ", " + round(p.z) + ")";
}

}  // namespace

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

bool AutoplayPainter::StrokeOver(std::size_t group) {
  const ImageManager* board = ImageManager::Instance.Get();
  std::vector<Target> targets;
  for (const Ref<GameObject>& block : board->blockData[group].Block) {
    const PerBlockData* data = block.Get() ? block->GetComponent<PerBlockData>() : nullptr;
    if (!data || data->isPlayed) continue;
    if (auto screen = ScreenPointOf(block->transform().position()))
      targets.push_back({*screen, data});
  }
  if (targets.empty()) return false;
  // Row by row from the top, every other row backwards: a short path for the finger.
  const float row = 4;
  std::sort(targets.begin(), targets.end(), [&](const Target& a, const Target& b) {
    const int ra = static_cast<int>(std::floor(-a.screen.y / row));
    const int rb = static_cast<int>(std::floor(-b.screen.y / row));
    if (ra != rb) return ra < rb;
    return (ra % 2 == 0) ? a.screen.x < b.screen.x : a.screen.x > b.screen.x;
  });
  hand_.Press(targets.front().screen);
  for (const Target& target : targets) {
    if (target.block->isPlayed) continue;
    hand_.MoveTo(target.screen, 2);
  }
  hand_.Release();
  return true;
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
  for (std::size_t group = 0; group < groups; ++group) {
    if (!ImageManager::Instance.Get()) break;  // the board is gone: finished
    if (RemainingOnPalette(group) == 0 && Waiting(group) == 0) continue;
    GameObject* button =
        group < ui->SelectionBtns.size() ? ui->SelectionBtns[group].Get() : nullptr;
    const auto at = button ? ScreenCentreOf(*button) : std::nullopt;
    if (!at) {
      outcome.error = "colour " + std::to_string(group) + " has no palette button to pick";
      return outcome;
    }
    hand_.Tap(*at);
    for (int pass = 0; pass < passesPerColour && Waiting(group) > 0; ++pass) {
      const int before = Waiting(group);
      if (!StrokeOver(group)) break;
      outcome.gemsPlaced += before - Waiting(group);
      if (betweenStrokes) betweenStrokes();
      if (!ImageManager::Instance.Get()) break;
    }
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
  return outcome;
}

}  // namespace gp::app
