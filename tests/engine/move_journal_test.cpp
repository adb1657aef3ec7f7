// The move journal: which watched transforms moved, for each reader since it last took,
// and a reader told when entries were let go (too many, or a noted transform gone).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class MoveJournalTest : public EngineTest {
 public:
  std::vector<Transform*> Take(MoveJournal::Reader& reader, bool* whole = nullptr) {
    std::vector<Transform*> moved;
    const bool all = engine().moves().Take(reader, moved);
    if (whole) *whole = all;
    return moved;
  }
  static bool Has(const std::vector<Transform*>& moved, const GameObject& object) {
    return std::find(moved.begin(), moved.end(), &object.transform()) != moved.end();
  }
};

TEST_F(MoveJournalTest, EachReaderTakesTheWatchedMovesSinceItLastTook) {
  GameObject& parent = engine().CreateGameObject("Parent");
  GameObject& child = parent.CreateChild("Child");
  GameObject& other = engine().CreateGameObject("Other");
  GameObject& unwatched = engine().CreateGameObject("Unwatched");
  child.transform().WatchMoves();
  other.transform().WatchMoves();
  MoveJournal::Reader first = engine().moves().Join();
  MoveJournal::Reader second = engine().moves().Join();
  (void)child.transform().localToWorldMatrix();  // as a reader that looked at it

  parent.transform().SetLocalPosition(Vec3(1, 0, 0));  // moves the watched child
  unwatched.transform().SetLocalPosition(Vec3(1, 0, 0));
  bool whole = false;
  std::vector<Transform*> moved = Take(first, &whole);
  EXPECT_TRUE(whole);
  EXPECT_TRUE(Has(moved, child));
  EXPECT_FALSE(Has(moved, parent));
  EXPECT_FALSE(Has(moved, unwatched));

  other.transform().SetLocalScale(Vec3(2));
  moved = Take(first);
  EXPECT_TRUE(Has(moved, other));
  EXPECT_FALSE(Has(moved, child)) << "taken before";
  moved = Take(second);
  EXPECT_TRUE(Has(moved, child));
  EXPECT_TRUE(Has(moved, other));
  EXPECT_TRUE(Take(first).empty());
  EXPECT_EQ(engine().moves().size(), 0u) << "entries every reader has taken are let go";

  // A child nobody looked at since it moved is not noted again with its parent: whoever
  // looks next sees where it is now. Once looked at, it is.
  parent.transform().SetLocalPosition(Vec3(2, 0, 0));
  EXPECT_FALSE(Has(Take(first), child));
  (void)child.transform().localToWorldMatrix();
  parent.transform().SetLocalPosition(Vec3(3, 0, 0));
  EXPECT_TRUE(Has(Take(first), child));
}

TEST_F(MoveJournalTest, NothingIsNotedWithoutReadersAndAReaderThatGoesHoldsNothingBack) {
  GameObject& object = engine().CreateGameObject("Watched");
  object.transform().WatchMoves();
  object.transform().SetLocalPosition(Vec3(1, 0, 0));
  EXPECT_EQ(engine().moves().size(), 0u);
  MoveJournal::Reader kept = engine().moves().Join();
  {
    MoveJournal::Reader gone = engine().moves().Join();
    object.transform().SetLocalPosition(Vec3(2, 0, 0));
  }
  EXPECT_EQ(Take(kept).size(), 1u);
  EXPECT_EQ(engine().moves().size(), 0u);
}

TEST_F(MoveJournalTest, AReaderHearsWhenEntriesItHadNotTakenWereLetGo) {
  GameObject& object = engine().CreateGameObject("Watched");
  object.transform().WatchMoves();
  MoveJournal::Reader behind = engine().moves().Join();
  MoveJournal::Reader upToDate = engine().moves().Join();
  for (std::size_t i = 0; i <= MoveJournal::kCapacity; ++i) {
    object.transform().SetLocalPosition(Vec3(static_cast<float>(i), 0, 0));
    if (i + 1 == MoveJournal::kCapacity) Take(upToDate);
  }
  bool whole = true;
  Take(behind, &whole);
  EXPECT_FALSE(whole) << "more moves than the journal keeps";
  const std::vector<Transform*> after = Take(upToDate, &whole);
  EXPECT_TRUE(whole) << "it had taken everything that was let go";
  EXPECT_EQ(after.size(), 1u);
  EXPECT_TRUE(Take(behind, &whole).empty());
  EXPECT_TRUE(whole) << "once told, a reader goes on from the present";

  // A noted transform that goes away takes every entry with it: none names freed memory.
  GameObject& doomed = engine().CreateGameObject("Doomed");
  doomed.transform().WatchMoves();
  doomed.transform().SetLocalPosition(Vec3(1, 0, 0));
  object.transform().SetLocalPosition(Vec3(-1, 0, 0));
  engine().Destroy(doomed);
  engine().Step();  // released at the end of the frame
  EXPECT_EQ(engine().moves().size(), 0u);
  Take(behind, &whole);
  EXPECT_FALSE(whole);
}

}  // namespace
}  // namespace gp::testing
