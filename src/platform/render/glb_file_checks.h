#pragma once
// What a glb file must be before its JSON is parsed: a glTF 2.0 binary container whose
// chunks lie inside the file, and a JSON chunk within the model caps (its size, the values,
// objects and arrays in it, their nesting, and the lengths of its top-level lists). A file
// that fails here costs its reader one pass over its bytes, nothing more.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/gltf_model.h"

namespace gp {

struct GlbChunks {
  std::string_view json;
  std::span<const std::uint8_t> bin;  // empty when the file has no binary chunk
  std::string error;                  // empty when the layout is sound
};

// The layout: the 12-byte header (magic "glTF", version 2, the file's own length), the
// JSON chunk, and the binary chunk when more follows, each inside the file. Chunks after
// the binary one are left alone, as glTF readers do.
GlbChunks SplitGlbChunks(std::span<const std::uint8_t> bytes);

// Checks the JSON text against the caps of `limits`; the refusal, or empty.
std::string CheckGltfJsonCaps(std::string_view json, const GltfLimits& limits);

// What the first kGlbHeadBytes of a file of `fileBytes` tell: a JSON chunk that fits in the
// file but is larger than its cap, refused before the file is read whole. Empty otherwise:
// the whole file's checks then decide.
inline constexpr std::size_t kGlbHeadBytes = 20;
std::string CheckGlbHead(std::span<const std::uint8_t> head, std::uintmax_t fileBytes,
                         const GltfLimits& limits);

}  // namespace gp
