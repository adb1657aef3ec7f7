#pragma once
// The compact form of an object file (prepared boards, "NAME.board"): the same document as
// the JSON form, held as its values in binary with every text once, and packed with
// deflate. Loading it gives the same objects, fields and values as loading the JSON form,
// because its values reach the same loader in the same order. Only .cpp files of the
// engine include this header.
//
// File, version 1 (integers little-endian):
//
//   offset  size  what
//   0       8     magic 0x89 'G' 'P' 'B' 'O' 'A' 'R' 'D' (no JSON text starts with 0x89)
//   8       4     version, 1
//   12      4     flags, 0 (any other value is refused)
//   16      8     size of the value stream, unpacked: 1 to kMaxObjectFileBytes, and at most
//                 kMaxPackRatio times the packed size
//   24      8     size of the packed stream: exactly the bytes after the header
//   32      ...   the value stream, as a zlib stream (RFC 1950: deflate with its Adler-32)
//
// Value stream: the text table, then one value, then nothing.
//
//   text table  varint n, then n texts: varint byte count, that many bytes of UTF-8
//   value       one tag byte, then
//     0 null, 1 false, 2 true                          nothing
//     3 negative integer                               varint of the zigzag form
//     4 integer 0 or more                              varint
//     5 number held exactly by a 32-bit float          4 bytes, IEEE 754 binary32
//     6 any other number                               8 bytes, IEEE 754 binary64
//     7 text                                           varint index into the text table
//     8 list                                           varint count, then its values
//     9 object                                         varint count, then count members:
//                                                      varint key index, then the value
//
// A varint is an unsigned integer in groups of 7 bits, lowest first, the top bit set on
// every byte but the last: at most 10 bytes, and a value that fits 64 bits.
//
// Reading bounds its work: the header's sizes are checked against the file and the caps
// before anything is allocated, every count and length against the bytes left, text
// indexes against the table, numbers must be finite, texts valid UTF-8, nesting at most
// kMaxObjectFileNesting levels, and the stream must end right after its value. Numbers keep
// the kind the JSON text gave them (a negative or non-negative integer, or a number with a
// fraction or exponent), so a field reads them as it reads the JSON form.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gp::compact {

inline constexpr char kMagic[8] = {'\x89', 'G', 'P', 'B', 'O', 'A', 'R', 'D'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderBytes = 32;
// Deflate cannot pack more than about 1032 to 1: a larger claim is not a real stream.
inline constexpr std::uint64_t kMaxPackRatio = 1032;

enum Tag : std::uint8_t {
  kNull = 0,
  kFalse = 1,
  kTrue = 2,
  kNegative = 3,
  kUnsigned = 4,
  kFloat32 = 5,
  kFloat64 = 6,
  kText = 7,
  kList = 8,
  kObject = 9,
};

// Whether the bytes begin with the compact form's magic (and so are read as one).
bool HasMagic(std::string_view bytes);

// The compact form of a JSON document (an object file's text). Throws std::invalid_argument
// for text that is not JSON.
std::vector<std::uint8_t> FromJson(std::string_view json);

// A value stream packed into a compact file, with its header.
std::vector<std::uint8_t> Pack(std::span<const std::uint8_t> stream);

// The value stream of a compact file, unpacked and checked against the header; nothing,
// with the reason in error, for a file that is not one.
std::optional<std::vector<std::uint8_t>> Unpack(std::string_view file, std::uint64_t maxBytes,
                                                std::string& error);

}  // namespace gp::compact
