/*
 * Measures wall time on a steady clock, which changes to the system time do not disturb, and CPU
 * time separately.
 */
#include "app/common/startup_clock.h"

#include <chrono>
#include <ctime>

namespace gp::app {
namespace {

using Clock = std::chrono::steady_clock;

// Made while the program is loaded, before main.
const Clock::time_point kLoaded = Clock::now();

}  // namespace

StartupClock::Reading StartupClock::Read() {
  Reading reading;
  reading.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - kLoaded).count();
  timespec cpu{};
  // On failure cpuMs stays 0; 2 s and 500000000 ns give 2500.
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0)
    reading.cpuMs = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
  return reading;
}

}  // namespace gp::app
