/*
 * Finds the ids whose cells a ray or a box meets and hands each to a callback once. Each query
 * takes a new query_ number, which Seen compares with the mark of an id that lies in several
 * cells. Per level it either looks up the cells concerned or, when those outnumber the stored
 * ones, scans the stored cells instead. The callbacks run while the levels and id lists are being
 * iterated, so they must not insert, remove or start another query.
 */
#pragma once
// The query templates of BoxGrid (included at the end of box_grid.h).
#include <algorithm>
#include <cmath>
#include <limits>

namespace gp {

template <class Test>
void BoxGrid::Ray(const glm::dvec3& origin, const glm::dvec3& direction, double length, Test test) {
  if (count_ == 0) return;
  // When the counter wraps to 0, old marks could equal new query numbers and hide ids, so they are
  // wiped and counting restarts at 1.
  if (++query_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    query_ = 1;
  }
  for (Level& level : levels_) {
    if (level.count > 0) RayInLevel(level, origin, direction, length, test);
  }
}

template <class Test>
void BoxGrid::RayInLevel(Level& level, const glm::dvec3& origin, const glm::dvec3& direction,
                         double length, Test& test) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // The part of the segment inside the level's bounds.
  double enter = 0, leave = length;
  // Each axis narrows the segment to the stretch between its two bounds: from x = -5 along +X,
  // bounds 0 to 4 give 5 to 9. An axis without movement cannot be divided by; it only decides
  // whether the ray misses altogether.
  for (int axis = 0; axis < 3; ++axis) {
    const double o = origin[axis], d = direction[axis];
    const double lo = level.bounds.min[axis], hi = level.bounds.max[axis];
    if (d == 0) {
      if (o < lo || o > hi) return;
      continue;
    }
    double a = (lo - o) / d, b = (hi - o) / d;
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
  }
  if (!(enter <= leave)) return;

  double best = kInfinity;
  auto testCell = [&](const std::vector<Id>& ids) {
    for (const Id id : ids) {
      if (!Seen(id)) best = std::min(best, static_cast<double>(test(id)));
    }
  };
  // A walk through more cells than the level has is longer than testing all of them.
  const double span = leave - enter;
  // Adds up the cell borders crossed on each axis: direction (0.6, 0.8, 0), span 10 and cells of 2
  // give 3 + 3 + 4 = 10 steps. The negated test below also sends a NaN to the full scan.
  double steps = 3;
  for (int axis = 0; axis < 3; ++axis)
    steps += std::abs(direction[axis]) * span / level.cell;
  if (!(steps <= static_cast<double>(level.cells.size()) + 8)) {
    for (const auto& [key, ids] : level.cells)
      testCell(ids);
    return;
  }

  // Cell by cell along the ray (Amanatides and Woo).
  const Key first = CellOf(level, origin + direction * enter);
  const Key lowest = CellOf(level, level.bounds.min);
  const Key highest = CellOf(level, level.bounds.max);
  // Rounding can put the entry point just outside the level's cells, where the walk could end at
  // its first step.
  std::int64_t cell[3] = {std::clamp(first.x, lowest.x, highest.x),
                          std::clamp(first.y, lowest.y, highest.y),
                          std::clamp(first.z, lowest.z, highest.z)};
  std::int64_t step[3];
  double next[3], delta[3];
  for (int axis = 0; axis < 3; ++axis) {
    const double d = direction[axis];
    if (d > 0) {
      step[axis] = 1;
      // Distances count from the ray's origin, not from enter. Origin 0.5, direction 1, cell 1 and
      // cells of 2 give (2 * 2 - 0.5) / 1 = 3.5, then 2 more per cell. Going down, the border
      // ahead is the cell's own lower side, hence no + 1.
      next[axis] = (static_cast<double>(cell[axis] + 1) * level.cell - origin[axis]) / d;
      delta[axis] = level.cell / d;
    } else if (d < 0) {
      step[axis] = -1;
      next[axis] = (static_cast<double>(cell[axis]) * level.cell - origin[axis]) / d;
      delta[axis] = -level.cell / d;
    } else {
      step[axis] = 0;
      next[axis] = kInfinity;
      delta[axis] = kInfinity;
    }
  }
  const std::int64_t lowestCell[3] = {lowest.x, lowest.y, lowest.z};
  const std::int64_t highestCell[3] = {highest.x, highest.y, highest.z};
  for (;;) {
    if (auto it = level.cells.find(Key{cell[0], cell[1], cell[2]}); it != level.cells.end())
      testCell(it->second);
    // The nearest border decides which axis steps; an axis without movement stays at infinity and
    // loses to a moving one.
    const int axis =
        next[0] <= next[1] ? (next[0] <= next[2] ? 0 : 2) : (next[1] <= next[2] ? 1 : 2);
    const double exit = next[axis];
    // Every box the ray meets before `exit` has been tested; equal distances go on one
    // cell more, for the lower id.
    if (best < exit || exit > leave) return;
    cell[axis] += step[axis];
    if (cell[axis] < lowestCell[axis] || cell[axis] > highestCell[axis]) return;
    next[axis] += delta[axis];
  }
}

template <class Visit>
void BoxGrid::Overlapping(const Box& box, Visit visit) {
  if (count_ == 0) return;
  if (++query_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    query_ = 1;
  }
  for (Level& level : levels_) {
    if (level.count == 0) continue;
    const Key lo = CellOf(level, box.min), hi = CellOf(level, box.max);
    // Multiplied as doubles, since the product of three wide ranges could overflow 64-bit
    // integers.
    const double cells = (static_cast<double>(hi.x - lo.x) + 1) *
                         (static_cast<double>(hi.y - lo.y) + 1) *
                         (static_cast<double>(hi.z - lo.z) + 1);
    auto visitCell = [&](const std::vector<Id>& ids) {
      for (const Id id : ids) {
        if (!Seen(id)) visit(id);
      }
    };
    if (cells > static_cast<double>(level.cells.size())) {
      for (const auto& [key, ids] : level.cells) {
        if (key.x >= lo.x && key.x <= hi.x && key.y >= lo.y && key.y <= hi.y && key.z >= lo.z &&
            key.z <= hi.z)
          visitCell(ids);
      }
      continue;
    }
    for (std::int64_t x = lo.x; x <= hi.x; ++x) {
      for (std::int64_t y = lo.y; y <= hi.y; ++y) {
        for (std::int64_t z = lo.z; z <= hi.z; ++z) {
          if (auto it = level.cells.find(Key{x, y, z}); it != level.cells.end())
            visitCell(it->second);
        }
      }
    }
  }
}

}  // namespace gp
