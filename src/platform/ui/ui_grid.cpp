/*
 * Places an object's active children as equal cells and can then fit the object's height to the
 * rows. The column count is settled first, because centring, cell positions and height all follow
 * from it. DriveLayout only writes anchors, pivots, sizes and positions; the layout pass that
 * calls it turns them into placements afterwards.
 */
#include "platform/ui/ui_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/ui_service.h"

namespace gp {

GP_REGISTER_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Fields(FieldVisitor& v) {
  Field(v, "padding", padding);
  Field(v, "cellSize", cellSize);
  Field(v, "spacing", spacing);
  Field(v, "constraintCount", constraintCount);
  Field(v, "centerRows", centerRows);
  Field(v, "fitHeight", fitHeight);
}

int GridLayoutGroup::ColumnsFor(float width) const {
  if (constraintCount > 0) return constraintCount;
  const float inner = width - padding.x - padding.y;
  const float step = cellSize.x + spacing.x;
  if (!(step > 0)) return 1;
  // The last column needs no gap after it, so one gap is added to the width first: 350 units with
  // cells of 100 and gaps of 10 give 360 / 110, rounded down to 3 columns.
  return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step)));
}

float GridLayoutGroup::HeightFor(int children, int columns) const {
  // Rounds up so that a part-filled row counts: 7 children in 3 columns give 9 / 3 = 3 rows. The
  // column count must be at least 1, as ColumnsFor ensures.
  const int rows = children <= 0 ? 0 : (children + columns - 1) / columns;
  const float cells = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  return padding.z + cells + padding.w;
}

void GridLayoutGroup::DriveLayout(const UiRect& rect) {
  std::vector<RectTransform*> cells;
  Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i).gameObject();
    if (!child.activeSelf() || child.IsDestroyed()) continue;
    if (auto* cell = child.GetComponent<RectTransform>()) cells.push_back(cell);
  }
  const float width = rect.size().x;
  const int columns = ColumnsFor(width);
  const float rowWidth = columns * cellSize.x + (columns - 1) * spacing.x;
  const float inner = width - padding.x - padding.y;
  // Rows wider than the room start at the left padding instead of sticking out on both sides.
  const float left = padding.x + (centerRows ? std::max(0.0f, (inner - rowWidth) / 2) : 0.0f);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int column = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    const Vec2 centre(left + column * (cellSize.x + spacing.x) + cellSize.x / 2,
                      -(padding.z + row * (cellSize.y + spacing.y) + cellSize.y / 2));
    // Anchored at the top-left corner, so that rows run down from the top edge.
    RectTransform& cell = *cells[i];
    cell.anchorMin = cell.anchorMax = Vec2(0, 1);
    cell.pivot = Vec2(0.5f, 0.5f);
    cell.sizeDelta = cellSize;
    cell.SetAnchoredPosition(centre);
  }
  if (fitHeight) {
    if (auto* own = GetComponent<RectTransform>()) {
      // The difference is added because size delta is relative to the anchor box: rows needing 420
      // in a rectangle 300 high add 120, whatever the anchors are.
      own->sizeDelta.y += HeightFor(static_cast<int>(cells.size()), columns) - rect.size().y;
    }
  }
}

}  // namespace gp
