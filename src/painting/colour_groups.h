#pragma once
// The builder's working map from colour to group: exact equality of all four float
// components, iterated in insertion order.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "painting/blocks_data.h"

namespace gp {

class ColourGroups {
 public:
  void Clear() {
    groups_.clear();
    index_.clear();
  }
  // The group of this exact colour, or nullptr.
  BlocksData* Find(const Color& colour) {
    auto it = index_.find(colour);
    return it == index_.end() ? nullptr : &groups_[it->second];
  }
  // Adds a group under its colour, which must not be in the map yet.
  BlocksData& Add(BlocksData group) {
    index_.emplace(group.OriginolColor, groups_.size());
    groups_.push_back(std::move(group));
    return groups_.back();
  }
  // The position of a colour among the keys in insertion order, or -1.
  int IndexOf(const Color& colour) const {
    auto it = index_.find(colour);
    return it == index_.end() ? -1 : static_cast<int>(it->second);
  }
  std::size_t Count() const { return groups_.size(); }
  // The groups in insertion order.
  const std::vector<BlocksData>& InOrder() const { return groups_; }

 private:
  std::vector<BlocksData> groups_;
  std::unordered_map<Color, std::size_t, ColorHash> index_;
};

}  // namespace gp
