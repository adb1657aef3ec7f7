/*
 * Assembles WAV files from the inside out: samples or format fields become a chunk body, Chunk
 * puts id and size before it, and Riff joins the chunks under the file header. Numbers are written
 * low byte first, whatever the byte order of the host. Nothing checks the fields against each
 * other, so a test can give values that disagree.
 */
#pragma once
// Builds RIFF/WAVE byte strings, well formed or deliberately broken, for decoder tests.
#include <cstdint>
#include <string>
#include <vector>

namespace gp::test {

using Bytes = std::vector<std::uint8_t>;

// Keeps only the low 16 bits: 0x12345 is written as 45 23.
inline void PutU16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

inline void PutId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<std::uint8_t>(id[i]));
}

// declared_size is written as given, so it may differ from the length of body.
inline Bytes Chunk(const char* id, const Bytes& body, std::uint32_t declared_size) {
  Bytes b;
  PutId(b, id);
  PutU32(b, declared_size);
  b.insert(b.end(), body.begin(), body.end());
  // Chunks start at even offsets: a 3-byte body gets a zero byte that the size does not count.
  if (body.size() % 2 == 1) b.push_back(0);
  return b;
}

inline Bytes Chunk(const char* id, const Bytes& body) {
  return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

struct WavFormat {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  int block_align = -1;  // -1: the right value
};

inline Bytes FormatBody(const WavFormat& f) {
  Bytes b;
  // By default 2 channels of 16 bits give 2 * 16 / 8 = 4 bytes a frame.
  const std::uint16_t align = f.block_align >= 0
                                  ? static_cast<std::uint16_t>(f.block_align)
                                  : static_cast<std::uint16_t>(f.channels * f.bits / 8);
  PutU16(b, f.tag);
  PutU16(b, f.channels);
  PutU32(b, f.rate);
  // The byte rate uses the chosen align, so a wrong block_align shows up here as well.
  PutU32(b, f.rate * align);
  PutU16(b, align);
  PutU16(b, f.bits);
  return b;
}

// WAVE_FORMAT_EXTENSIBLE around a PCM (or other) sub-format code.
inline Bytes ExtensibleFormatBody(WavFormat f, std::uint16_t sub_tag) {
  f.tag = 0xFFFE;
  Bytes b = FormatBody(f);
  // The 22 bytes are 2 of valid bits, 4 of mask, 2 of sub_tag and 14 of tail.
  PutU16(b, 22);                       // extension size
  PutU16(b, f.bits);                   // valid bits
  PutU32(b, f.channels == 2 ? 3 : 4);  // channel mask
  PutU16(b, sub_tag);
  const std::uint8_t tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  b.insert(b.end(), std::begin(tail), std::end(tail));
  return b;
}

inline Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  PutId(body, "WAVE");
  for (const Bytes& c : chunks)
    body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  PutId(b, "RIFF");
  // Leaves out the 8 bytes of the RIFF id and of this size.
  PutU32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline Bytes Pcm16(const std::vector<std::int16_t>& samples) {
  Bytes b;
  for (std::int16_t s : samples)
    PutU16(b, static_cast<std::uint16_t>(s));
  return b;
}

// A well-formed mono 16-bit file.
inline Bytes SimpleWav(const std::vector<std::int16_t>& samples, std::uint32_t rate = 22050) {
  WavFormat f;
  f.rate = rate;
  return Riff({Chunk("fmt ", FormatBody(f)), Chunk("data", Pcm16(samples))});
}

}  // namespace gp::test
