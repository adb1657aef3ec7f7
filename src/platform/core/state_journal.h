#pragma once
// Where the changes behind the engine's state counter were written: the address of each
// watched value written, in counter order, so that a service that kept what it made from
// such values can look at the few components written to instead of at all of them. A
// change noted without an address (a layer, a loaded asset) could be anything.
//
// The journal keeps the last kCapacity changes; a reader further behind, or one whose
// changes include one without an address, hears that it must look at everything.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gp {

class StateJournal {
 public:
  static constexpr std::size_t kCapacity = 4096;

  // The change that made the counter `counter` was written at `at` (nullptr: unknown).
  void Note(std::uint64_t counter, const void* at) {
    if (entries_.size() >= kCapacity || (!entries_.empty() && first_ + entries_.size() != counter))
      entries_.clear();
    if (entries_.empty()) first_ = counter;
    entries_.push_back(at);
  }
  // Appends the addresses of the changes after `since` up to `now` to `out`; false when
  // one of them is not known (let go, or noted without an address).
  bool Since(std::uint64_t since, std::uint64_t now, std::vector<const void*>& out) const {
    if (since >= now) return since == now;
    if (entries_.empty() || since + 1 < first_ || now + 1 != first_ + entries_.size()) return false;
    for (std::uint64_t counter = since + 1; counter <= now; ++counter) {
      const void* at = entries_[static_cast<std::size_t>(counter - first_)];
      if (!at) return false;
      out.push_back(at);
    }
    return true;
  }

 private:
  std::vector<const void*> entries_;
  std::uint64_t first_ = 0;  // the counter of entries_[0]
};

// Whether `at` lies in the object at `begin` of `size` bytes.
inline bool Within(const void* at, const void* begin, std::size_t size) {
  const auto a = reinterpret_cast<std::uintptr_t>(at);
  const auto b = reinterpret_cast<std::uintptr_t>(begin);
  return a >= b && a - b < size;
}

}  // namespace gp
