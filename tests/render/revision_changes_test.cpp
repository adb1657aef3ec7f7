// Telling how one list of revisions became the next: runs kept, entries that left and
// entries that came.
#include "platform/render/revision_changes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gp::testing {
namespace {

// The changes as text: "k0 >0 x3" keeps 3 entries from 0 to 0, "-4" the old entry 4 left,
// "+2" the new entry 2 came; "none" when they are not told.
std::string Changes(const std::vector<std::uint64_t>& was, const std::vector<std::uint64_t>& now,
                    std::size_t most = 8) {
  RevisionChanges changes;
  if (!changes.Take(was, now, most)) return "none";
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on chained additions.
  std::string text;
  const auto add = [&](char kind, std::size_t at) {
    if (!text.empty()) text += ' ';
    text += kind;
    text += std::to_string(at);
  };
  for (const RevisionChanges::Kept& kept : changes.kept()) {
    add('k', kept.from);
    add('>', kept.to);
    add('x', kept.count);
  }
  for (std::size_t gone : changes.gone())
    add('-', gone);
  for (std::size_t came : changes.came())
    add('+', came);
  return text;
}

TEST(RevisionChangesTest, TellsTheRunsKeptAndTheEntriesThatLeftAndCame) {
  struct Case {
    const char* name;
    std::vector<std::uint64_t> was, now;
    std::string changes;
  };
  const std::vector<Case> cases = {
      {"the same", {1, 2, 3}, {1, 2, 3}, "k0 >0 x3"},
      {"the first leaves", {1, 2, 3}, {2, 3}, "k1 >0 x2 -0"},
      {"one in the middle leaves", {1, 2, 3, 4}, {1, 2, 4}, "k0 >0 x2 k3 >2 x1 -2"},
      {"the last leaves", {1, 2, 3}, {1, 2}, "k0 >0 x2 -2"},
      {"one comes first", {1, 2}, {9, 1, 2}, "k0 >1 x2 +0"},
      {"one comes last", {1, 2}, {1, 2, 9}, "k0 >0 x2 +2"},
      {"one changes in its place", {1, 2, 3}, {1, 9, 3}, "k0 >0 x1 k2 >2 x1 -1 +1"},
      {"one comes early and one leaves late (a placement)",
       {1, 2, 3, 4, 5, 6},
       {1, 9, 2, 3, 4, 6},
       "k0 >0 x1 k1 >2 x3 k5 >5 x1 -4 +1"},
      {"unknown revisions always leave and come", {1, 0, 3}, {1, 0, 3}, "k0 >0 x1 k2 >2 x1 -1 +1"},
      {"from nothing", {}, {1, 2}, "+0 +1"},
      {"to nothing", {1, 2}, {}, "-0 -1"},
      {"more changes than asked for", {1, 2, 3, 4}, {5, 6, 7, 8}, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Changes(c.was, c.now, c.name == std::string("more changes than asked for") ? 3 : 8),
              c.changes);
  }
}

}  // namespace
}  // namespace gp::testing
