#pragma once
// The seed of a run's random source: the one given with --seed, else one drawn from the
// clock, so that every launch meets another customer and other draws while a given seed
// plays the same run again.
#include <cstdint>
#include <optional>

namespace gp::app {

// Spreads every bit of a clock reading over the 32 bits of a seed, so that readings a
// moment apart give seeds far apart.
std::uint32_t SeedFromClock(std::uint64_t clockTicks);

// The given seed, or one from the system clock's current reading when none is given.
std::uint32_t RunSeed(std::optional<std::uint32_t> given);

}  // namespace gp::app
