#pragma once
// How much of the board is covered: a filled bar and a percentage in the work view. Both
// are counted from the blocks themselves (a block is covered once its gem is placed), so
// they are right however the blocks came to be covered, a board restored half-painted
// included.
#include <cstddef>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gp {

class ImageManager;

struct BoardProgress {
  std::size_t covered = 0;
  std::size_t total = 0;
  // 0 to 1; a board without blocks counts as not started.
  float fraction() const;
  // Whole percent, rounded down, so "100%" shows only when every block is covered.
  std::string PercentText() const;
};

// Counts the blocks of every colour group of the board.
BoardProgress CountBoardProgress(const ImageManager& board);

class BoardProgressBar : public Component {
  GP_COMPONENT(BoardProgressBar)
 public:
  // A filled image whose fill amount shows the covered share.
  Ref<Image> fill;
  Ref<Text> percent;

  void Fields(FieldVisitor& v) override;
  // Shows the live board's progress (nothing covered while there is no board).
  void Update() override;
};

}  // namespace gp
