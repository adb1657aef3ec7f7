#pragma once
// Reading an open file with a cap on its size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace gp {

// Everything from the current position to the end. Throws std::length_error when the file
// holds more than maxBytes, FileError when it cannot be read.
std::vector<std::uint8_t> ReadCapped(InputFile& file, std::size_t maxBytes);

// The size of the one-string serialized stream of a text of this many bytes, at most.
constexpr std::size_t NrbfStreamBytesFor(std::size_t textBytes) {
  return textBytes + 32;
}

}  // namespace gp
