#pragma once
// A grid of equal cells: the active children of the object, in order, laid out in
// rows from the top left, each child's rectangle one cell.
#include <cstdint>

#include "platform/engine.h"
#include "platform/ui/ui_layout.h"

namespace gp {

class GridLayoutGroup : public Component, public UiLayoutDriver {
  GP_COMPONENT(GridLayoutGroup)
 public:
  // Room kept free inside the edges: left, right, top, bottom.
  Vec4 padding{0, 0, 0, 0};
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  // Columns; 0: as many as fit in the width (at least one).
  std::int32_t constraintCount = 0;
  // The rows are centred across the width (else they start at the left padding).
  bool centerRows = true;
  // Sets the object's own height to what its rows take, so that a scroll view knows
  // how far its content reaches.
  bool fitHeight = true;
  void Fields(FieldVisitor& v) override;

  // Columns in a rectangle this wide.
  int ColumnsFor(float width) const;
  // Height of the rows that `children` cells take in `columns` columns, padding included.
  float HeightFor(int children, int columns) const;

  void DriveLayout(const UiRect& rect) override;
};

}  // namespace gp
