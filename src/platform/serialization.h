#pragma once
// Text and byte encodings used by saved files: Base64, UTF-8 checks and the
// MS-NRBF stream that carries exactly one string object.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

// ---------------------------------------------------------------------------
// Base64 (standard alphabet "A-Z a-z 0-9 + /", padded with '=')
// ---------------------------------------------------------------------------

// Encodes the bytes; the result has no line breaks and is padded to a multiple of 4.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Decodes standard padded Base64. Acceptance rules:
// - Space, tab, CR and LF are skipped wherever they appear (as the .NET
//   decoder does), so line-wrapped text decodes. No other byte is skipped.
// - Every other character must be from the standard alphabet or '='.
// - The remaining characters must be a multiple of 4 long (unpadded text is
//   refused); '=' may only be the last one or two characters.
// - The unused low bits of the last character before the padding must be
//   zero, so every byte sequence has exactly one accepted form (plus spacing).
// The empty text (or whitespace only) decodes to no bytes.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

// True when the text is well-formed UTF-8: no overlong forms, no surrogate
// code points (U+D800..U+DFFF), nothing above U+10FFFF, no truncated or
// stray continuation bytes. A byte-order mark is an ordinary character here.
bool IsValidUtf8(std::string_view text);

// The bytes as text when they are valid UTF-8, nothing otherwise.
std::optional<std::string> Utf8FromBytes(std::span<const std::uint8_t> bytes);

// The bytes of the text as they are (no byte-order mark is added).
std::vector<std::uint8_t> Utf8Bytes(std::string_view text);

// ---------------------------------------------------------------------------
// MS-NRBF stream of one string
// ---------------------------------------------------------------------------

// The stream a .NET binary serializer writes for one string root object:
//   0x00                 serialization header record
//   int32 LE  1          root object id
//   int32 LE -1          header id
//   int32 LE  1, 0       major and minor version
//   0x06                 binary object string record
//   int32 LE  1          object id
//   varint    n          UTF-8 byte count, 7 bits per byte, lowest group first,
//                        top bit set on every byte but the last (1 to 5 bytes)
//   n bytes              the text
//   0x0B                 message end record
// Throws std::invalid_argument when the text is not valid UTF-8 (the reader
// would refuse the stream) and std::length_error when it is longer than
// INT32_MAX bytes.
std::vector<std::uint8_t> NrbfWriteString(std::string_view utf8Text);

// Reads a stream of exactly the shape above and returns its string.
// Acceptance rules (anything else gives nothing):
// - byte 0 is 0x00; root id is positive; header id is -1; version is 1.0;
// - the next record is 0x06 and its object id equals the root id;
// - the length varint has at most 5 bytes, its value fits a non-negative
//   int32 (non-minimal forms such as 0x80 0x00 are accepted, as .NET does);
// - that many bytes follow and they are valid UTF-8;
// - the next byte is 0x0B and it is the last byte of the input.
std::optional<std::string> NrbfReadString(std::span<const std::uint8_t> stream);

}  // namespace gp

// The rest of this kind that game code uses, declared in its own headers.
#include "platform/io/json_fields.h"
#include "platform/io/url_encoding.h"
