/*
 * Assembles glb files in memory for tests. Glb wraps a JSON text and a binary chunk in the
 * container, and the model functions all end in it. The triangle models pair TriangleJson, which
 * states the layout, with TriangleBin, which supplies matching bytes, so the two must change
 * together. The other models generate their JSON in a loop.
 */
#include "support/glb_builder.h"

#include <cstring>

#include "platform/render/png.h"
#include "platform/render/texture.h"

namespace gp::testing {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Lowest byte first whatever the host's byte order: 2 becomes 02 00 00 00.
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> Glb(std::string json, std::vector<std::uint8_t> bin) {
  // Chunks must end on a multiple of four bytes. Spaces keep the JSON valid, and padding before
  // the sizes are taken makes the lengths below include it.
  while (json.size() % 4)
    json += ' ';
  while (bin.size() % 4)
    bin.push_back(0);
  // The 8 bytes are the chunk's own length and type, so a triangle's 48 bytes count as 56. An
  // empty chunk has no header either.
  const std::size_t binChunk = bin.empty() ? 0 : 8 + bin.size();
  std::vector<std::uint8_t> out;
  out.reserve(12 + 8 + json.size() + binChunk);
  Put32(out, 0x46546C67);
  Put32(out, 2);
  Put32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + binChunk));
  Put32(out, static_cast<std::uint32_t>(json.size()));
  Put32(out, 0x4E4F534A);
  out.insert(out.end(), json.begin(), json.end());
  if (bin.empty()) return out;
  Put32(out, static_cast<std::uint32_t>(bin.size()));
  Put32(out, 0x004E4942);
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

std::vector<std::uint8_t> TriangleBin(std::uint32_t lastIndex, float x) {
  std::vector<std::uint8_t> bin(48);
  const float positions[9] = {0, 0, 0, x, 0, 0, 0, 1, 0};
  // Only three vertices exist, so a last index above 2 points past them.
  const std::uint32_t indices[3] = {0, 1, lastIndex};
  std::memcpy(bin.data(), positions, 36);
  std::memcpy(bin.data() + 36, indices, 12);
  return bin;
}

std::string TriangleJson(const TriangleParts& parts) {
  // The views split the 48-byte buffer at 36, after three positions of 12 bytes each. Added parts
  // land inside objects that already have members, so each must bring its leading comma.
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"name":"Tri","mesh":0,"translation":[1,2,3])" +
         parts.node + R"(}],
    "meshes":[{"name":"Tri","primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",
                  "min":[0,0,0],"max":[1,1,0])" +
         parts.positionAccessor + R"(},
                 {"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR")" +
         parts.indexAccessor + R"(}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36)" +
         parts.positionView + R"(},
                   {"buffer":0,"byteOffset":36,"byteLength":12})" +
         parts.views + R"(],
    "buffers":[{"byteLength":48}])" +
         parts.top + "}";
}

std::vector<std::uint8_t> OffsetWrapModel(std::size_t count, std::size_t stride) {
  const std::uint64_t before = static_cast<std::uint64_t>(stride) * (count - 1);
  std::string json = TriangleJson();
  const auto replace = [&json](const std::string& from, const std::string& to) {
    // Changes the first match only. The text must occur in TriangleJson exactly as written here,
    // spacing included, or replace throws.
    json.replace(json.find(from), from.size(), to);
  };
  // Unsigned subtraction from 0 wraps: count 3 and stride 12 give 24 bytes before, written as the
  // offset 18446744073709551592.
  replace(R"("count":3,"type":"VEC3")", R"("count":)" + std::to_string(count) +
                                            R"(,"type":"VEC3","byteOffset":)" +
                                            std::to_string(0 - before));
  replace(R"("byteOffset":0,"byteLength":36)",
          R"("byteOffset":0,"byteLength":36,"byteStride":)" + std::to_string(stride));
  return Glb(json, TriangleBin(2));
}

std::vector<std::uint8_t> ManyPicturesModel(int count, int side) {
  const std::vector<std::uint8_t> png = EncodePng(Texture(side, side, Rgba8{200, 40, 90, 255}),
                                                  PngEncodeOptions{9, PngRowFilters::None, true});
  std::string images, views;
  std::vector<std::uint8_t> bin;
  for (int i = 0; i < count; ++i) {
    const std::string sep = i == 0 ? "" : ",";
    images += sep + R"({"name":"Big)" + std::to_string(i) +
              R"(","mimeType":"image/png","bufferView":)" + std::to_string(i) + "}";
    // The offset is taken before the picture is appended, and the length leaves out the padding
    // that follows it. A 70-byte picture is listed as 70, and the next one starts at 72.
    views += sep + R"({"buffer":0,"byteOffset":)" + std::to_string(bin.size()) +
             R"(,"byteLength":)" + std::to_string(png.size()) + "}";
    bin.insert(bin.end(), png.begin(), png.end());
    while (bin.size() % 4)
      bin.push_back(0);
  }
  const std::string json = R"({"asset":{"version":"2.0"},"images":[)" + images +
                           R"(],"bufferViews":[)" + views + R"(],"buffers":[{"byteLength":)" +
                           std::to_string(bin.size()) + "}]}";
  return Glb(json, std::move(bin));
}

std::vector<std::uint8_t> ManyNodesModel(std::size_t count) {
  std::string json = R"({"asset":{"version":"2.0"},"nodes":[)";
  json.reserve(json.size() + 3 * count + 2);
  for (std::size_t i = 0; i < count; ++i)
    json += i == 0 ? "{}" : ",{}";
  json += "]}";
  return Glb(std::move(json), {});
}

}  // namespace gp::testing
