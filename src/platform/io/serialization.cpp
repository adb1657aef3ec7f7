/*
 * Converts between raw bytes and three encodings: Base64 text, UTF-8 strings and an MS-NRBF stream
 * that holds exactly one string. The decoders are strict and report bad input as nullopt, while
 * the NRBF writer throws on text it cannot represent. UTF-8 validation underlies both NRBF
 * directions: the writer checks the text before it emits anything, and the reader takes its fields
 * through a bounds-checked cursor, then validates the payload. No function keeps state between
 * calls.
 */
#include "platform/serialization.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace gp {

// ---------------------------------------------------------------------------
// Base64
// ---------------------------------------------------------------------------

namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The marks are negative to stay clear of the data values 0 to 63, so a sign test tells data from
// the rest.
constexpr std::int8_t kNotBase64 = -1;
constexpr std::int8_t kPadding = -2;
constexpr std::int8_t kSpacing = -3;

// Inverts the alphabet at compile time. The entries start as kNotBase64 so that a character
// without a meaning here is refused; a zero left in place would read as 'A'.
constexpr std::array<std::int8_t, 256> MakeBase64Table() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table)
    entry = kNotBase64;
  for (int i = 0; i < 64; ++i) {
    table[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
  }
  table['='] = kPadding;
  table[' '] = kSpacing;
  table['\t'] = kSpacing;
  table['\r'] = kSpacing;
  table['\n'] = kSpacing;
  return table;
}

constexpr std::array<std::int8_t, 256> kBase64Table = MakeBase64Table();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                (std::uint32_t{bytes[i + 1]} << 8) | std::uint32_t{bytes[i + 2]};
    text.push_back(kBase64Alphabet[(group >> 18) & 63]);
    text.push_back(kBase64Alphabet[(group >> 12) & 63]);
    text.push_back(kBase64Alphabet[(group >> 6) & 63]);
    text.push_back(kBase64Alphabet[group & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  // One byte left fills two characters, with zeros for the missing low bits: 0x4D becomes the
  // group 0x4D0000, whose first values are 19 and 16, so the text is "TQ==".
  if (rest == 1) {
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    text.push_back(kBase64Alphabet[(group >> 18) & 63]);
    text.push_back(kBase64Alphabet[(group >> 12) & 63]);
    text.append("==");
  } else if (rest == 2) {
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    text.push_back(kBase64Alphabet[(group >> 18) & 63]);
    text.push_back(kBase64Alphabet[(group >> 12) & 63]);
    text.push_back(kBase64Alphabet[(group >> 6) & 63]);
    text.push_back('=');
  }
  return text;
}

// Works in two passes: the first checks the characters and keeps padding marks among the values,
// the second turns groups of four into bytes. Empty or all-spacing text gives an empty vector, not
// nullopt.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  // Collect the significant characters first; spacing is dropped.
  std::vector<std::int8_t> values;
  values.reserve(text.size());
  std::size_t padding = 0;
  for (const char c : text) {
    const std::int8_t value = kBase64Table[static_cast<unsigned char>(c)];
    if (value == kSpacing) continue;
    if (value == kNotBase64) return std::nullopt;
    if (value == kPadding) {
      ++padding;
    } else if (padding > 0) {
      return std::nullopt;  // data after '='
    }
    values.push_back(value);
  }
  // As data after '=' was refused above, at most two marks here means that they all sit in the
  // last group. Padding may not be left out: "TQ" has only two values and is refused.
  if (values.size() % 4 != 0 || padding > 2) return std::nullopt;

  std::vector<std::uint8_t> bytes;
  bytes.reserve(values.size() / 4 * 3);
  for (std::size_t i = 0; i < values.size(); i += 4) {
    const bool last = i + 4 == values.size();
    const std::size_t pads = last ? padding : 0;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::int8_t value = values[i + k];
      // Padding marks are negative and count as zero bits, which keeps the group 24 bits wide.
      group = (group << 6) | (value >= 0 ? static_cast<std::uint32_t>(value) : 0U);
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (pads == 2) {
      // "TQ==" gives 0x4D0000 and passes; "TR==" gives 0x4D1000, the same first byte with stray
      // bits, and is refused. Apart from spacing, a byte sequence thus has one accepted spelling.
      if ((group & 0xFFFF) != 0) return std::nullopt;  // unused bits must be zero
      break;
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    if (pads == 1) {
      if ((group & 0xFF) != 0) return std::nullopt;
      break;
    }
    bytes.push_back(static_cast<std::uint8_t>(group));
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  auto continuation = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
  while (p < end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // allowed range of the second byte
    unsigned char high = 0xBF;
    // The lead byte sets the length and, in four cases, narrows the second byte's range: E0 80 80
    // fails because 80 is below A0, and ED A0 80 because A0 is above 9F.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;  // continuation byte, C0/C1 overlong lead or F5..FF
    }
    // Must come before the reads of p[1] and beyond, which would pass the end of the text when a
    // sequence is cut short.
    if (static_cast<std::size_t>(end - p) < length) return false;
    if (p[1] < low || p[1] > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (!continuation(p[k])) return false;
    }
    p += length;
  }
  return true;
}

std::optional<std::string> Utf8FromBytes(std::span<const std::uint8_t> bytes) {
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!IsValidUtf8(text)) return std::nullopt;
  return text;
}

// Unlike Utf8FromBytes this does not validate; bytes that are not UTF-8 pass through unchanged.
std::vector<std::uint8_t> Utf8Bytes(std::string_view text) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return std::vector<std::uint8_t>(data, data + text.size());
}

// ---------------------------------------------------------------------------
// MS-NRBF stream of one string
// ---------------------------------------------------------------------------

namespace {

constexpr std::uint8_t kRecordSerializationHeader = 0;
constexpr std::uint8_t kRecordBinaryObjectString = 6;
constexpr std::uint8_t kRecordMessageEnd = 11;
constexpr std::int32_t kObjectId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::size_t kMaxVarintBytes = 5;

// Writes the low byte first whatever the host's byte order: 1 becomes 01 00 00 00 and -1 becomes
// FF FF FF FF.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
}

// Reads the stream front to back; every read fails once the input runs out.
class NrbfCursor {
 public:
  explicit NrbfCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<std::uint8_t> Byte() {
    if (pos_ >= bytes_.size()) return std::nullopt;
    return bytes_[pos_++];
  }

  std::optional<std::int32_t> Int32() {
    // pos_ never exceeds the size, so the subtraction cannot wrap. With fewer than four bytes left
    // the read fails without moving the position.
    if (bytes_.size() - pos_ < 4) return std::nullopt;
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k)
      bits |= std::uint32_t{bytes_[pos_++]} << (8 * k);
    return static_cast<std::int32_t>(bits);
  }

  // A 7-bit varint of at most five bytes whose value fits a non-negative int32.
  std::optional<std::int32_t> Length() {
    // Five groups of seven bits make 35, so the value is gathered in 64 bits and checked against
    // the int32 range at the end. AC 02 gives 0x2C + (2 << 7) = 300.
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < kMaxVarintBytes; ++k) {
      const auto byte = Byte();
      if (!byte) return std::nullopt;
      value |= std::uint64_t{*byte & 0x7FU} << (7 * k);
      if ((*byte & 0x80) == 0) {
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
          return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
      }
    }
    return std::nullopt;  // a sixth byte would be needed
  }

  std::optional<std::span<const std::uint8_t>> Take(std::size_t count) {
    if (bytes_.size() - pos_ < count) return std::nullopt;
    auto part = bytes_.subspan(pos_, count);
    pos_ += count;
    return part;
  }

  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

// Emits a 17-byte header, the string record and a one-byte end mark, so an empty string takes 24
// bytes. Both checks run before the output is started.
std::vector<std::uint8_t> NrbfWriteString(std::string_view utf8Text) {
  if (utf8Text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("NRBF string longer than INT32_MAX bytes");
  }
  if (!IsValidUtf8(utf8Text)) throw std::invalid_argument("NRBF string is not valid UTF-8");

  std::vector<std::uint8_t> out;
  // 32 covers the framing, which is at most 17 + 5 + 5 + 1 = 28 bytes with the longest length
  // field.
  out.reserve(utf8Text.size() + 32);
  out.push_back(kRecordSerializationHeader);
  PutInt32(out, kObjectId);
  PutInt32(out, kHeaderId);
  PutInt32(out, kMajorVersion);
  PutInt32(out, kMinorVersion);
  out.push_back(kRecordBinaryObjectString);
  PutInt32(out, kObjectId);
  auto length = static_cast<std::uint32_t>(utf8Text.size());
  // Low seven bits go first, with the top bit set while more follow: 300 becomes AC 02. The size
  // check above keeps this within the five bytes that NrbfCursor::Length accepts.
  while (length >= 0x80) {
    out.push_back(static_cast<std::uint8_t>((length & 0x7F) | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(length));
  out.insert(out.end(), utf8Text.begin(), utf8Text.end());
  out.push_back(kRecordMessageEnd);
  return out;
}

// Accepts the layout that NrbfWriteString produces, but with any positive root id instead of only
// kObjectId.
std::optional<std::string> NrbfReadString(std::span<const std::uint8_t> stream) {
  NrbfCursor in(stream);
  // An empty optional compares unequal to any value, so a stream that ends early fails the same
  // tests as one with a wrong field.
  if (in.Byte() != kRecordSerializationHeader) return std::nullopt;
  const auto rootId = in.Int32();
  if (!rootId || *rootId <= 0) return std::nullopt;
  if (in.Int32() != kHeaderId) return std::nullopt;
  if (in.Int32() != kMajorVersion) return std::nullopt;
  if (in.Int32() != kMinorVersion) return std::nullopt;

  if (in.Byte() != kRecordBinaryObjectString) return std::nullopt;
  // The string must be the very object that the header names as its root.
  if (in.Int32() != *rootId) return std::nullopt;
  const auto length = in.Length();
  if (!length) return std::nullopt;
  const auto bytes = in.Take(static_cast<std::size_t>(*length));
  if (!bytes) return std::nullopt;
  auto text = Utf8FromBytes(*bytes);
  if (!text) return std::nullopt;

  if (in.Byte() != kRecordMessageEnd) return std::nullopt;
  // Bytes after the end mark make the whole stream invalid, so a second message cannot follow
  // unnoticed.
  if (!in.AtEnd()) return std::nullopt;
  return text;
}

}  // namespace gp
