// Planning the change of a merged mesh's members in place: which runs are collapsed,
// which are written, and which changes ask for the mesh to be made again.
#include "platform/render/merged_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gp::testing {
namespace {

// Members named by their revisions; a member's size is 4 vertices and 6 indices, or
// (for revisions of 100 and up) 8 and 12.
MergedRuns::Size SizeOfRevision(std::uint64_t revision) {
  return revision >= 100 ? MergedRuns::Size{8, 12} : MergedRuns::Size{4, 6};
}

MergedRuns Kept(const std::vector<std::uint64_t>& revisions) {
  MergedRuns runs;
  for (std::uint64_t revision : revisions)
    runs.Append(revision, SizeOfRevision(revision == 0 ? 1 : revision));
  return runs;
}

// The plan as text: "c2" collapses run 2, "w1=7" writes member 7 into run 1; "none"
// when the change cannot be made in place.
std::string Plan(const MergedRuns& runs, const std::vector<std::uint64_t>& members) {
  std::vector<MergedRuns::Step> steps;
  const auto sizeOf = [&](std::size_t m) { return SizeOfRevision(members[m]); };
  if (!runs.Plan(members, sizeOf, steps)) return "none";
  std::string text;
  for (const MergedRuns::Step& step : steps) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on chained additions.
    if (!text.empty()) text += ' ';
    text += step.write ? 'w' : 'c';
    text += std::to_string(step.run);
    if (step.write) {
      text += '=';
      text += std::to_string(members[step.member]);
    }
  }
  return text;
}

TEST(MergedRunsTest, PlansWhatCanBeDoneInPlaceAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<std::uint64_t> kept;  // 0: a collapsed run
    std::vector<std::uint64_t> members;
    const char* plan;
  };
  const std::vector<Case> cases = {
      {"the same members", {1, 2, 3}, {1, 2, 3}, ""},
      {"one leaves", {1, 2, 3, 4}, {1, 3, 4}, "c1"},
      {"the first leaves", {1, 2, 3}, {2, 3}, "c0"},
      {"the last leaves", {1, 2, 3}, {1, 2}, "c2"},
      {"several in a row leave", {1, 2, 3, 4, 5}, {1, 5}, "c1 c2 c3"},
      {"all leave", {1, 2}, {}, "c0 c1"},
      {"one changes in its place", {1, 2, 3}, {1, 7, 3}, "w1=7"},
      {"one changes to another size", {1, 2, 3}, {1, 107, 3}, "none"},
      {"one comes into a collapsed run", {1, 0, 3}, {1, 7, 3}, "w1=7"},
      {"a collapsed run stays", {1, 0, 3}, {1, 3}, ""},
      {"a collapsed run of another size is passed by", {1, 0, 0, 3}, {1, 107, 3}, "none"},
      {"one comes between two kept ones", {1, 2}, {1, 7, 2}, "none"},
      {"one comes after the last", {1, 2}, {1, 2, 7}, "none"},
      {"two change places", {1, 2, 3}, {2, 1, 3}, "none"},
      {"one leaves and another comes", {1, 2, 3, 0, 5}, {1, 3, 8, 5}, "c1 w3=8"},
      {"a member not known by revision", {1, 2}, {1, 0}, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Plan(Kept(c.kept), c.members), c.plan);
  }
}

TEST(MergedRunsTest, StepsDoneKeepTheRunsAndTheirCollapsedCount) {
  MergedRuns runs = Kept({1, 2, 3, 4});
  std::vector<std::uint64_t> members = {1, 3, 4};
  std::vector<MergedRuns::Step> steps;
  const auto size = [](std::size_t) { return MergedRuns::Size{4, 6}; };
  ASSERT_TRUE(runs.Plan(members, size, steps));
  EXPECT_EQ(runs.CollapsedAfter(steps), 1u);
  for (const MergedRuns::Step& step : steps)
    runs.Done(step, members);
  EXPECT_EQ(runs.Collapsed(), 1u);
  EXPECT_EQ(runs.Runs()[1].revision, 0u);
  // Runs keep their places in the mesh.
  EXPECT_EQ(runs.Runs()[2].firstVertex, 8u);
  EXPECT_EQ(runs.Runs()[2].firstIndex, 12u);
  EXPECT_EQ(runs.VertexCount(), 16u);
  members = {1, 9, 3, 4};
  ASSERT_TRUE(runs.Plan(members, size, steps));
  for (const MergedRuns::Step& step : steps)
    runs.Done(step, members);
  EXPECT_EQ(runs.Collapsed(), 0u);
  EXPECT_EQ(runs.Runs()[1].revision, 9u);
}

TEST(MergedRunsTest, CompactionIsWantedOnceMoreThanAQuarterIsCollapsed) {
  EXPECT_FALSE(MergedRuns::WantsCompaction(16, 64));
  EXPECT_TRUE(MergedRuns::WantsCompaction(17, 64));
  EXPECT_FALSE(MergedRuns::WantsCompaction(17, 68));
  EXPECT_FALSE(MergedRuns::WantsCompaction(10, 20));  // a small mesh is cheap to keep
}

}  // namespace
}  // namespace gp::testing
