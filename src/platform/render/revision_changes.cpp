#include "platform/render/revision_changes.h"

#include <algorithm>

namespace gp {
namespace {

// How far ahead an entry that is still there is looked for.
constexpr std::size_t kLookAhead = 8;

}  // namespace

bool RevisionChanges::Take(std::span<const std::uint64_t> was, std::span<const std::uint64_t> now,
                           std::size_t most) {
  kept_.clear();
  gone_.clear();
  came_.clear();
  const auto same = [&](std::size_t i, std::size_t n) { return was[i] != 0 && was[i] == now[n]; };
  const auto find = [](std::span<const std::uint64_t> in, std::size_t from,
                       std::uint64_t revision) {
    const std::size_t end = std::min(in.size(), from + kLookAhead);
    for (std::size_t k = from; k < end; ++k) {
      if (in[k] == revision) return k;
    }
    return in.size();
  };
  std::size_t i = 0, n = 0;
  while (i < was.size() || n < now.size()) {
    if (gone_.size() > most || came_.size() > most) return false;
    if (i < was.size() && n < now.size() && same(i, n)) {
      const std::size_t from = i;
      const std::size_t to = n;
      while (i < was.size() && n < now.size() && same(i, n)) {
        ++i;
        ++n;
      }
      kept_.push_back({from, to, i - from});
      continue;
    }
    if (i == was.size()) {
      came_.push_back(n++);
      continue;
    }
    if (n == now.size()) {
      gone_.push_back(i++);
      continue;
    }
    // The next new entry a few old ones on: those before it left.
    if (now[n] != 0) {
      if (const std::size_t at = find(was, i + 1, now[n]); at < was.size()) {
        for (; i < at; ++i)
          gone_.push_back(i);
        continue;
      }
    }
    // The next old entry a few new ones on: those before it came.
    if (was[i] != 0) {
      if (const std::size_t at = find(now, n + 1, was[i]); at < now.size()) {
        for (; n < at; ++n)
          came_.push_back(n);
        continue;
      }
    }
    gone_.push_back(i++);  // changed in its place
    came_.push_back(n++);
  }
  return gone_.size() <= most && came_.size() <= most;
}

}  // namespace gp
