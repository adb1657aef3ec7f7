#pragma once
// The size cap of the catalogue file.
#include <cstddef>

namespace gp {

// The size of the one-string serialized stream of a text of this many bytes, at most.
constexpr std::size_t NrbfStreamBytesFor(std::size_t textBytes) {
  return textBytes + 32;
}

}  // namespace gp
