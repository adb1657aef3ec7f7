// A kept list written again in place from runs of itself and entries made afresh: the
// result is the pieces one after another, whichever way the runs move.
#include "platform/render/list_pieces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gp::testing {
namespace {

using Piece = ListPiece<std::string>;

// The list "a" .. of `size` entries, entry i of revision i + 1.
struct Kept {
  // Kept(4) is "a" "b" "c" "d" with revisions 1 2 3 4. Entries are single letters, so sizes up to
  // 26 stay within the alphabet.
  explicit Kept(std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      list.push_back(std::string(1, static_cast<char>('a' + i)));
      revisions.push_back(i + 1);
    }
  }
  // Parallel to `revisions`: the same index means the same entry in both.
  std::vector<std::string> list;
  std::vector<std::uint64_t> revisions;
};

// Named constants because a fresh piece holds only a pointer to its entry, which has to outlive
// the piece.
const std::string kX = "X";
const std::string kY = "Y";

// The null pointer is what marks a piece as a run of the old list; its revision of 0 is not used,
// as kept entries bring their own.
Piece KeptRun(std::size_t from, std::size_t count) {
  return {from, count, nullptr, 0};
}
// The count of 1 matters, since the tests add up the counts of the pieces to get the new size.
// Pass no temporary as `entry`: its address is kept.
Piece Fresh(const std::string& entry, std::uint64_t revision) {
  return {0, 1, &entry, revision};
}

// What the pieces make of the list, read from the pieces alone.
std::vector<std::string> Expected(const Kept& kept, const std::vector<Piece>& pieces) {
  std::vector<std::string> out;
  // `kept` has to be the list as it was before the write, because `from` counts in old positions.
  for (const Piece& piece : pieces) {
    if (piece.fresh) {
      out.push_back(*piece.fresh);
    } else {
      for (std::size_t i = piece.from; i < piece.from + piece.count; ++i)
        out.push_back(kept.list[i]);
    }
  }
  return out;
}

std::vector<std::uint64_t> ExpectedRevisions(const Kept& kept, const std::vector<Piece>& pieces) {
  std::vector<std::uint64_t> out;
  for (const Piece& piece : pieces) {
    if (piece.fresh) {
      out.push_back(piece.revision);
    } else {
      for (std::size_t i = piece.from; i < piece.from + piece.count; ++i)
        out.push_back(kept.revisions[i]);
    }
  }
  return out;
}

TEST(ListPiecesTest, TheListBecomesThePiecesOneAfterAnother) {
  struct Case {
    const char* name;
    std::size_t size;
    std::vector<Piece> pieces;
    // Whether the revisions end up different, not the entries: Fresh(kX, 3) at index 2 replaces
    // "c" by "X", yet the revisions stay 1 2 3 4 and the expected value is false.
    bool changed;
  };
  // The two cases of size 8 mirror each other. In the first, a..h becomes a b X c d e g h: the run
  // from 2 lands at 3, so copying it front to back would overwrite entries not yet read. In the
  // second, the result is a b d e f X g h and the run from 3 lands at 2, where copying back to
  // front would do the same harm. The case of size 10 mixes both: a b go from 0 to 1, e from 4 to
  // 3, f g h from 5 to 6.
  const std::vector<Case> cases = {
      {"kept whole", 6, {KeptRun(0, 6)}, false},
      {"the same entry made afresh in its place",
       4,
       {KeptRun(0, 2), Fresh(kX, 3), KeptRun(3, 1)},
       false},
      {"one entry made afresh", 4, {KeptRun(0, 2), Fresh(kX, 90), KeptRun(3, 1)}, true},
      {"the first entry leaves", 5, {KeptRun(1, 4)}, true},
      {"the last entry leaves", 5, {KeptRun(0, 4)}, true},
      {"one comes first", 4, {Fresh(kX, 90), KeptRun(0, 4)}, true},
      {"one comes last", 4, {KeptRun(0, 4), Fresh(kX, 90)}, true},
      {"one comes and one leaves further on (the runs between move back)",
       8,
       {KeptRun(0, 2), Fresh(kX, 90), KeptRun(2, 3), KeptRun(6, 2)},
       true},
      {"one leaves and one comes further on (the runs between move forward)",
       8,
       {KeptRun(0, 2), KeptRun(3, 3), Fresh(kX, 90), KeptRun(6, 2)},
       true},
      {"several changes in both directions",
       10,
       {Fresh(kX, 90), KeptRun(0, 2), KeptRun(4, 1), Fresh(kY, 91), Fresh(kX, 92), KeptRun(5, 3),
        KeptRun(9, 1)},
       true},
      {"every entry leaves", 4, {}, true},
      {"all made afresh in an empty list", 0, {Fresh(kX, 90), Fresh(kY, 91)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kept kept(c.size);
    // Copied before the write, which overwrites the entries that the expected result is read from.
    const Kept before = kept;
    std::size_t newSize = 0;
    for (const Piece& piece : c.pieces)
      newSize += piece.count;
    bool changed = false;
    ASSERT_TRUE(WriteListInPlace<std::string>(kept.list, kept.revisions, c.size, newSize, c.pieces,
                                              changed));
    // The list may be left longer than the new size, so it is cut here before comparing. The
    // revisions are compared uncut and must already have exactly newSize entries.
    ASSERT_GE(kept.list.size(), newSize);
    kept.list.resize(newSize);
    EXPECT_EQ(kept.list, Expected(before, c.pieces));
    EXPECT_EQ(kept.revisions, ExpectedRevisions(before, c.pieces));
    EXPECT_EQ(changed, c.changed);
  }
}

TEST(ListPiecesTest, RunsOutOfOrderOrPastTheListAreRefusedAndNothingIsWritten) {
  // All against a list of 4. The second run starts at 0 after one that ended at 4, then at 2 after
  // one that ended at 3, and last at 4, where no entry is left.
  const std::vector<std::vector<Piece>> refused = {
      {KeptRun(2, 2), KeptRun(0, 2)},  // back to front
      {KeptRun(0, 3), KeptRun(2, 2)},  // overlapping
      {KeptRun(0, 4), KeptRun(4, 1)},  // past the end
  };
  for (const std::vector<Piece>& pieces : refused) {
    Kept kept(4);
    const Kept before = kept;
    std::size_t newSize = 0;
    for (const Piece& piece : pieces)
      newSize += piece.count;
    bool changed = false;
    EXPECT_FALSE(
        WriteListInPlace<std::string>(kept.list, kept.revisions, 4, newSize, pieces, changed));
    // Whole vectors are compared, so a refusal must not have changed their lengths either.
    EXPECT_EQ(kept.list, before.list);
    EXPECT_EQ(kept.revisions, before.revisions);
  }
}

}  // namespace
}  // namespace gp::testing
