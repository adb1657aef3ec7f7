/*
 * Feeds a tracker the overlapping pairs of successive steps and compares the events it returns.
 * The tracker keeps the previous step's pairs, so each expected list depends on the calls before
 * it and their order matters.
 */
#include "platform/physics/bullet/trigger_pairs.h"

#include <gtest/gtest.h>

namespace gp {
namespace {

using Kind = TriggerEvent::Kind;
using Events = std::vector<TriggerEvent>;

TEST(TriggerPairTracker, SequenceOfStepsGivesEnterStayExit) {
  TriggerPairTracker tracker;
  EXPECT_TRUE(tracker.Update({}).empty());
  EXPECT_EQ(tracker.Update({{1, 2}}), (Events{{Kind::Enter, 1, 2}}));
  EXPECT_EQ(tracker.Update({{1, 2}}), (Events{{Kind::Stay, 1, 2}}));
  // Input order does not show in the result: Enter comes before Stay.
  EXPECT_EQ(tracker.Update({{1, 3}, {1, 2}}), (Events{{Kind::Enter, 1, 3}, {Kind::Stay, 1, 2}}));
  EXPECT_EQ(tracker.Update({{1, 3}}), (Events{{Kind::Exit, 1, 2}, {Kind::Stay, 1, 3}}));
  EXPECT_EQ(tracker.Update({}), (Events{{Kind::Exit, 1, 3}}));
  EXPECT_TRUE(tracker.Update({}).empty());
}

TEST(TriggerPairTracker, RepeatsCountOnceAndOrderIsByKindThenIds) {
  TriggerPairTracker tracker;
  // Only sets the previous step; its events are not checked.
  tracker.Update({{5, 1}, {2, 9}, {2, 4}});
  const Events events = tracker.Update({{7, 7}, {2, 9}, {5, 1}, {2, 9}, {3, 1}, {5, 1}});
  EXPECT_EQ(events, (Events{{Kind::Exit, 2, 4},
                            {Kind::Enter, 3, 1},
                            {Kind::Enter, 7, 7},
                            {Kind::Stay, 2, 9},
                            {Kind::Stay, 5, 1}}));
}

TEST(TriggerPairTracker, DirectionMatters) {
  TriggerPairTracker tracker;
  tracker.Update({{1, 2}});
  // A pair is ordered, so swapping its ids ends one pair and starts another.
  EXPECT_EQ(tracker.Update({{2, 1}}), (Events{{Kind::Exit, 1, 2}, {Kind::Enter, 2, 1}}));
}

}  // namespace
}  // namespace gp
