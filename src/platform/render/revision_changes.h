#pragma once
// How one list of revisions (the items of a frame, each named by its revision) became
// the next: the runs of entries kept (moved along by those that left or came before
// them), the entries that left and those that came. A revision of 0 names no known
// content: such an entry always leaves and comes again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gp {

class RevisionChanges {
 public:
  struct Kept {
    std::size_t from = 0;  // in the old list
    std::size_t to = 0;    // in the new one
    std::size_t count = 0;
  };
  // Finds the changes from `was` to `now`; false when more than `most` entries left or
  // came, or an entry moved further than a few places (then the lists are better
  // compared whole).
  bool Take(std::span<const std::uint64_t> was, std::span<const std::uint64_t> now,
            std::size_t most);

  const std::vector<Kept>& kept() const { return kept_; }
  const std::vector<std::size_t>& gone() const { return gone_; }  // rising, in the old list
  const std::vector<std::size_t>& came() const { return came_; }  // rising, in the new list

 private:
  std::vector<Kept> kept_;
  std::vector<std::size_t> gone_, came_;
};

}  // namespace gp
