#pragma once
// What the harnesses share: one quiet engine for the whole run, its data folder in a
// fresh temporary folder, and the input as bytes or text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/engine.h"

namespace gp::fuzz {

// Created on first use; lives until the process ends.
Engine& SharedEngine();

// A scratch file inside the engine's data folder.
std::filesystem::path ScratchFile(std::string_view name);

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
  return {data, size};
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace gp::fuzz
