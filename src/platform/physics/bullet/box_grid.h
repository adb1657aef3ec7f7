#pragma once
// Where the solid boxes of the physics world are, for ray casts and trigger overlaps: a
// hashed grid per size class (cells at least as large as a box, so a box lies in at most
// eight). Adding, moving or removing a box touches only its own cells, whatever the number
// of boxes, so a board built one box per ray stays linear; Bullet's broad phase, which also
// looks for the new box's pairs at every join, is left to the few triggers and surfaces.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

namespace gp {

class BoxGrid {
 public:
  using Id = std::uint32_t;
  struct Box {
    glm::dvec3 min{0.0};
    glm::dvec3 max{0.0};
  };

  // box must be finite with min <= max. Remove takes the box given to Insert.
  void Insert(Id id, const Box& box);
  void Remove(Id id, const Box& box);
  bool empty() const { return count_ == 0; }
  // A box holding every box inserted so far (it does not shrink); false when empty.
  bool Bounds(Box& out) const;

  // Every id whose cells the segment origin + t * direction, t in [0, length], passes
  // through (direction a unit vector), cell by cell from the origin on. test(id) is called
  // once per id and returns the distance of the closest hit found so far (or any value
  // above length while there is none); the walk stops once no later cell can be closer.
  template <class Test>
  void Ray(const glm::dvec3& origin, const glm::dvec3& direction, double length, Test test);

  // Every id whose cells meet the box, once each.
  template <class Visit>
  void Overlapping(const Box& box, Visit visit);

 private:
  struct Key {
    std::int64_t x, y, z;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
      h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
      h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
      return static_cast<std::size_t>(h);
    }
  };
  struct Level {
    int exponent = 0;  // cells of 2^exponent world units
    double cell = 1;
    std::unordered_map<Key, std::vector<Id>, KeyHash> cells;
    std::size_t count = 0;
    Box bounds;
  };

  Level& LevelFor(const Box& box);
  Key CellOf(const Level& level, const glm::dvec3& p) const;
  // Whether id was already met in the current query; marks it.
  bool Seen(Id id);
  template <class Test>
  void RayInLevel(Level& level, const glm::dvec3& origin, const glm::dvec3& direction,
                  double length, Test& test);

  std::vector<Level> levels_;
  std::size_t count_ = 0;
  std::vector<std::uint32_t> seen_;  // by id: the query that last met it
  std::uint32_t query_ = 0;
};

}  // namespace gp

#include "platform/physics/bullet/box_grid_queries.h"
