/*
 * Passes a given seed through unchanged, zero included, and otherwise mixes the system clock's
 * tick count into one.
 */
#include "app/common/run_seed.h"

#include <chrono>

namespace gp::app {

std::uint32_t SeedFromClock(std::uint64_t clockTicks) {
  // The finaliser of SplitMix64.
  std::uint64_t z = clockTicks + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Folds the high half into the low one before the cast drops it.
  return static_cast<std::uint32_t>(z ^ (z >> 32));
}

std::uint32_t RunSeed(std::optional<std::uint32_t> given) {
  if (given) return *given;
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return SeedFromClock(static_cast<std::uint64_t>(ticks));
}

}  // namespace gp::app
