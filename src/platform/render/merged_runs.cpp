#include "platform/render/merged_runs.h"

#include <algorithm>

namespace gp {
namespace {

// How far ahead a kept or new member is looked for: a placement takes away one member,
// a stroke a few in a row.
constexpr std::size_t kLookAhead = 8;

}  // namespace

void MergedRuns::Clear() {
  runs_.clear();
  collapsed_ = 0;
  vertices_ = indices_ = 0;
}

void MergedRuns::Append(std::uint64_t revision, Size size) {
  runs_.push_back({revision, vertices_, size.vertices, indices_, size.indices});
  vertices_ += size.vertices;
  indices_ += size.indices;
  if (revision == 0) ++collapsed_;
}

bool MergedRuns::Plan(std::span<const std::uint64_t> revisions,
                      const std::function<Size(std::size_t member)>& sizeOf,
                      std::vector<Step>& steps) const {
  steps.clear();
  const auto keptAhead = [&](std::size_t from, std::uint64_t revision) {
    const std::size_t end = std::min(runs_.size(), from + kLookAhead);
    for (std::size_t r = from; r < end; ++r) {
      if (runs_[r].revision == revision) return r;
    }
    return runs_.size();
  };
  const auto comesAhead = [&](std::size_t from, std::uint64_t revision) {
    const std::size_t end = std::min(revisions.size(), from + kLookAhead);
    for (std::size_t m = from; m < end; ++m) {
      if (revisions[m] == revision) return true;
    }
    return false;
  };
  const auto fits = [&](const Run& run, std::size_t member) {
    const Size size = sizeOf(member);
    return size.vertices == run.vertexCount && size.indices == run.indexCount;
  };
  std::size_t r = 0;
  std::size_t m = 0;
  while (m < revisions.size()) {
    const std::uint64_t revision = revisions[m];
    if (revision == 0) return false;
    if (r == runs_.size()) return false;  // no run left to write into
    const Run& run = runs_[r];
    if (run.revision == revision) {  // kept
      ++r;
      ++m;
      continue;
    }
    const std::size_t kept = keptAhead(r + 1, revision);
    if (kept < runs_.size()) {  // the runs before it left
      for (; r < kept; ++r) {
        if (runs_[r].revision != 0) steps.push_back({false, r, 0});
      }
      continue;
    }
    // A new member. It goes into this run when the run is collapsed or leaves; a run
    // whose member comes later is never taken.
    if (run.revision != 0 && comesAhead(m + 1, run.revision)) return false;
    if (!fits(run, m)) {
      if (run.revision != 0) return false;
      ++r;  // a collapsed run of another size stays collapsed
      continue;
    }
    steps.push_back({true, r, m});
    ++r;
    ++m;
  }
  for (; r < runs_.size(); ++r) {
    if (runs_[r].revision != 0) steps.push_back({false, r, 0});
  }
  return true;
}

std::size_t MergedRuns::CollapsedAfter(std::span<const Step> steps) const {
  std::size_t collapsed = collapsed_;
  for (const Step& step : steps) {
    const bool wasCollapsed = runs_[step.run].revision == 0;
    if (step.write && wasCollapsed) --collapsed;
    if (!step.write && !wasCollapsed) ++collapsed;
  }
  return collapsed;
}

void MergedRuns::Done(const Step& step, std::span<const std::uint64_t> revisions) {
  Run& run = runs_[step.run];
  const bool wasCollapsed = run.revision == 0;
  run.revision = step.write ? revisions[step.member] : 0;
  if (wasCollapsed && step.write) --collapsed_;
  if (!wasCollapsed && !step.write) ++collapsed_;
}

}  // namespace gp
