/*
 * Checks that Haptics counts each pulse, logs a recorded one and keeps its count when moved.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/haptics.h"

namespace gp {
namespace {

TEST(Haptics, RecordedPulsesAreCountedAndLogged) {
  LogCapture log;
  Haptics haptics(HapticsOutput::Recorded);
  EXPECT_FALSE(haptics.HasDevice());
  EXPECT_EQ(haptics.PulseCount(), 0);
  for (int i = 0; i < 3; ++i)
    haptics.PulseMediumImpact();
  EXPECT_EQ(haptics.PulseCount(), 3);
  EXPECT_EQ(log.Count("Haptic pulse (medium impact)"), 3u);
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
}

TEST(Haptics, AutomaticCountsEveryPulseWithOrWithoutADevice) {
  LogCapture log;
  Haptics haptics;
  haptics.PulseMediumImpact();
  haptics.PulseMediumImpact();
  EXPECT_EQ(haptics.PulseCount(), 2);
  // With a device present the log is left unchecked, so the test holds on machines with and
  // without one.
  if (!haptics.HasDevice()) {
    EXPECT_EQ(log.Count("Haptic pulse (medium impact)"), 2u);
  }
}

TEST(Haptics, AMovedHapticsKeepsItsCount) {
  LogCapture log;
  Haptics first(HapticsOutput::Recorded);
  first.PulseMediumImpact();
  // The count of 1 moves over from first, so one more pulse gives 2.
  Haptics second = std::move(first);
  second.PulseMediumImpact();
  EXPECT_EQ(second.PulseCount(), 2);
}

}  // namespace
}  // namespace gp
