/*
 * Checks a glb file before anything parses it. CheckGlbHead looks at the first 20 bytes,
 * SplitGlbChunks finds the two chunks in the whole file, and CheckGltfJsonCaps holds the JSON text
 * against the limits by way of ScanGltfJson. Each reports a refusal as text, and an empty text
 * means that the next step may go on.
 */
#include "platform/render/glb_file_checks.h"

#include "platform/render/gltf_json_shape.h"

namespace gp {
namespace {

constexpr std::uint32_t kGlbMagic = 0x46546C67;   // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942;   // "BIN\0"
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;

// Puts the bytes together low byte first, whatever the host's byte order or the alignment. The
// caller must have checked that at + 4 bytes are there.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

GlbChunks Broken(std::string why) {
  GlbChunks chunks;
  chunks.error = "not a glTF binary: " + std::move(why);
  return chunks;
}

// "the model's JSON holds 9 values; the limit is 8"
std::string OverCap(const char* verb, std::size_t count, const char* noun, std::size_t limit) {
  return std::string("the model's JSON ") + verb + " " + std::to_string(count) + " " + noun +
         "; the limit is " + std::to_string(limit);
}

}  // namespace

// The returned json and bin point into `bytes`, so they last only as long as the caller's buffer.
// The first test covers the reads up to byte 19.
GlbChunks SplitGlbChunks(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes + kChunkHeaderBytes) return Broken("shorter than its header");
  if (Read32(bytes, 0) != kGlbMagic) return Broken("no glTF signature");
  if (Read32(bytes, 4) != 2) return Broken("version " + std::to_string(Read32(bytes, 4)));
  if (Read32(bytes, 8) != bytes.size())
    return Broken("its header gives " + std::to_string(Read32(bytes, 8)) + " bytes, the file has " +
                  std::to_string(bytes.size()));
  // Every sum below is of values at most bytes.size(), so none can wrap.
  const std::size_t jsonBytes = Read32(bytes, 12);
  if (Read32(bytes, 16) != kJsonChunk) return Broken("the first chunk is not JSON");
  std::size_t at = kHeaderBytes + kChunkHeaderBytes;
  if (jsonBytes == 0 || jsonBytes > bytes.size() - at)
    return Broken("the JSON chunk does not fit in the file");
  GlbChunks chunks;
  chunks.json = {reinterpret_cast<const char*>(bytes.data() + at), jsonBytes};
  at += jsonBytes;
  if (at == bytes.size()) return chunks;
  // One to seven bytes left over cannot be a chunk header. In a 40-byte file with 12 bytes of
  // JSON, `at` is 32 here and exactly one header fits, so only an empty binary chunk passes.
  if (bytes.size() - at < kChunkHeaderBytes) return Broken("a chunk header is cut off");
  const std::size_t binBytes = Read32(bytes, at);
  if (Read32(bytes, at + 4) != kBinChunk) return Broken("the second chunk is not binary data");
  at += kChunkHeaderBytes;
  if (binBytes > bytes.size() - at) return Broken("the binary chunk does not fit in the file");
  chunks.bin = bytes.subspan(at, binBytes);
  return chunks;
}

std::string CheckGlbHead(std::span<const std::uint8_t> head, std::uintmax_t fileBytes,
                         const GltfLimits& limits) {
  if (head.size() < kGlbHeadBytes || fileBytes < kGlbHeadBytes || Read32(head, 0) != kGlbMagic)
    return {};
  const std::size_t jsonBytes = Read32(head, 12);
  // A JSON chunk that runs past the file is left for SplitGlbChunks to refuse with its own
  // message. The fileBytes test above keeps this subtraction from wrapping.
  if (jsonBytes > fileBytes - kGlbHeadBytes || jsonBytes <= limits.maxJsonBytes) return {};
  return OverCap("is", jsonBytes, "bytes", limits.maxJsonBytes);
}

std::string CheckGltfJsonCaps(std::string_view json, const GltfLimits& limits) {
  // The size comes first because it bounds the scan that follows.
  if (json.size() > limits.maxJsonBytes)
    return OverCap("is", json.size(), "bytes", limits.maxJsonBytes);
  const GltfJsonShape shape = ScanGltfJson(json);
  if (shape.depth > limits.maxJsonDepth)
    return OverCap("nests", shape.depth, "deep", limits.maxJsonDepth);
  if (shape.containers > limits.maxJsonContainers)
    return OverCap("holds", shape.containers, "objects and arrays", limits.maxJsonContainers);
  if (shape.values > limits.maxJsonValues)
    return OverCap("holds", shape.values, "values", limits.maxJsonValues);
  if (const std::size_t nodes = shape.ListLength("nodes"); nodes > limits.maxNodes)
    return "the model has too many nodes: " + std::to_string(nodes) + "; the limit is " +
           std::to_string(limits.maxNodes);
  if (const std::size_t buffers = shape.ListLength("buffers"); buffers > 1)
    return "the model has " + std::to_string(buffers) + " buffers; a model file holds one";
  // Runs after the checks on nodes and buffers, so those two get their own messages first. A name
  // comes from the file, hence the cut to 64 characters.
  for (const auto& [name, length] : shape.lists) {
    if (length > limits.maxListLength)
      return "the model's list \"" + name.substr(0, 64) + "\" has " + std::to_string(length) +
             " entries; the limit is " + std::to_string(limits.maxListLength);
  }
  return {};
}

}  // namespace gp
