/*
 * Stores boxes by id in hashed grids, one level for each power-of-two cell size in use. Insert and
 * Remove work out the level and the range of cells from the box alone, so both must be given the
 * very same box. Levels are made on demand and stay when they run empty; their count tells Bounds
 * and the queries to skip them.
 */
#include "platform/physics/bullet/box_grid.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace gp {
namespace {

// Cells no smaller than this, however small the boxes.
constexpr int kSmallestExponent = -20;
// Keys stay far inside the integer range; boxes out there share the edge cells.
constexpr double kFarthestCell = 4.0e18;

}  // namespace

BoxGrid::Level& BoxGrid::LevelFor(const Box& box) {
  const glm::dvec3 size = box.max - box.min;
  const double extent = std::max({size.x, size.y, size.z});
  int exponent = kSmallestExponent;
  if (extent > 0) {
    // frexp gives a mantissa in [0.5, 1), so an exact power of two must step down one: extent 4 is
    // 0.5 * 2^3 and gets cells of 4, extent 5 is 0.625 * 2^3 and gets cells of 8.
    int e = 0;
    const double mantissa = std::frexp(extent, &e);  // extent = mantissa * 2^e
    exponent = std::max(kSmallestExponent, mantissa == 0.5 ? e - 1 : e);
  }
  for (Level& level : levels_) {
    if (level.exponent == exponent) return level;
  }
  // Growing levels_ may move the levels, so a Level& from an earlier call must not be used after
  // this.
  Level& level = levels_.emplace_back();
  level.exponent = exponent;
  level.cell = std::ldexp(1.0, exponent);
  level.bounds = box;
  return level;
}

BoxGrid::Key BoxGrid::CellOf(const Level& level, const glm::dvec3& p) const {
  auto index = [&](double v) {
    return static_cast<std::int64_t>(
        std::clamp(std::floor(v / level.cell), -kFarthestCell, kFarthestCell));
  };
  return Key{index(p.x), index(p.y), index(p.z)};
}

bool BoxGrid::Seen(Id id) {
  // New slots hold 0, a number no running query has, so their ids read as not yet met.
  if (id >= seen_.size()) seen_.resize(std::max<std::size_t>(id + 1, seen_.size() * 2), 0u);
  if (seen_[id] == query_) return true;
  seen_[id] = query_;
  return false;
}

void BoxGrid::Insert(Id id, const Box& box) {
  Level& level = LevelFor(box);
  const Key lo = CellOf(level, box.min), hi = CellOf(level, box.max);
  for (std::int64_t x = lo.x; x <= hi.x; ++x) {
    for (std::int64_t y = lo.y; y <= hi.y; ++y) {
      for (std::int64_t z = lo.z; z <= hi.z; ++z)
        level.cells[Key{x, y, z}].push_back(id);
    }
  }
  if (level.count++ == 0) level.bounds = box;  // what was removed no longer counts
  level.bounds.min = glm::min(level.bounds.min, box.min);
  level.bounds.max = glm::max(level.bounds.max, box.max);
  ++count_;
}

void BoxGrid::Remove(Id id, const Box& box) {
  Level& level = LevelFor(box);
  const Key lo = CellOf(level, box.min), hi = CellOf(level, box.max);
  bool found = false;
  for (std::int64_t x = lo.x; x <= hi.x; ++x) {
    for (std::int64_t y = lo.y; y <= hi.y; ++y) {
      for (std::int64_t z = lo.z; z <= hi.z; ++z) {
        auto it = level.cells.find(Key{x, y, z});
        if (it == level.cells.end()) continue;
        std::vector<Id>& ids = it->second;
        auto at = std::find(ids.begin(), ids.end(), id);
        if (at == ids.end()) continue;
        found = true;
        *at = ids.back();
        // The last id fills the gap, so a cell's ids have no lasting order.
        ids.pop_back();
        if (ids.empty()) level.cells.erase(it);
      }
    }
  }
  if (!found) return;
  --level.count;
  --count_;
}

bool BoxGrid::Bounds(Box& out) const {
  bool any = false;
  for (const Level& level : levels_) {
    if (level.count == 0) continue;
    if (!any) {
      out = level.bounds;
    } else {
      out.min = glm::min(out.min, level.bounds.min);
      out.max = glm::max(out.max, level.bounds.max);
    }
    any = true;
  }
  return any;
}

}  // namespace gp
