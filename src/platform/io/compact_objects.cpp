/*
 * Converts JSON text into a compact compressed file and unpacks such a file back into its value
 * stream. FromJson lets the JSON parser drive a StreamWriter, which gathers the values and numbers
 * the texts; Stream joins the two with the text table in front, and Pack compresses the result
 * behind a header. Unpack checks the header against the file before it allocates or inflates, and
 * returns the stream without reading the values in it.
 */
#include "platform/io/compact_objects.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace gp::compact {
namespace {

// Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes AC 02,
// and 0 is a single zero byte.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

// Lowest byte first whatever the machine's own order: 0x0102 in 4 bytes is 02 01 00 00.
void PutLe(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The caller makes sure the bytes are there. The cast to uint8_t comes first because a signed char
// of FF would otherwise spread its sign over the upper bytes.
std::uint64_t GetLe(std::string_view bytes, std::size_t at, int count) {
  std::uint64_t v = 0;
  for (int i = 0; i < count; ++i)
    v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
  return v;
}

// The parser's events of a JSON text as the value stream: values as they come, texts
// numbered in order of first use.
class StreamWriter {
 public:
  using Json = nlohmann::json;
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return Tag(kNull); }
  bool boolean(bool v) { return Tag(v ? kTrue : kFalse); }
  // Non-negative values take the unsigned form, so an integer has one encoding. Negative ones are
  // zigzag coded: -1 gives 1 and -3 gives 5, always odd, which the reader checks.
  bool number_integer(number_integer_t v) {
    if (v >= 0) return number_unsigned(static_cast<number_unsigned_t>(v));
    Tag(kNegative);
    PutVarint(values_, (static_cast<std::uint64_t>(v) << 1) ^ ~std::uint64_t{0});
    return true;
  }
  bool number_unsigned(number_unsigned_t v) {
    Tag(kUnsigned);
    PutVarint(values_, v);
    return true;
  }
  bool number_float(number_float_t v, const string_t&) {
    // Four bytes are used only when nothing is lost: 0.5 fits a float exactly, while 0.1 does not
    // and takes eight.
    const auto single = static_cast<float>(v);
    if (static_cast<double>(single) == v) {
      std::uint32_t bits;
      std::memcpy(&bits, &single, sizeof bits);
      Tag(kFloat32);
      PutLe(values_, bits, 4);
    } else {
      std::uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      Tag(kFloat64);
      PutLe(values_, bits, 8);
    }
    return true;
  }
  bool string(string_t& v) {
    Tag(kText);
    PutVarint(values_, TextIndex(v));
    return true;
  }
  bool binary(binary_t&) { return false; }  // JSON text holds none
  bool start_object(std::size_t) { return Open(kObject); }
  // An object counts its keys, and Tag leaves objects alone, so a member counts once. A key has no
  // tag, as the reader knows that one comes next.
  bool key(string_t& name) {
    ++open_.back().count;
    PutVarint(values_, TextIndex(name));
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(kList); }
  bool end_array() { return Close(); }
  // Returning false makes sax_parse report failure, and FromJson throws its own exception.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  // The text table and the value, one stream.
  std::vector<std::uint8_t> Stream() const {
    // The table goes first so that a reader knows the texts before it meets an index.
    std::vector<std::uint8_t> out;
    PutVarint(out, texts_.size());
    for (const std::string* text : order_) {
      PutVarint(out, text->size());
      out.insert(out.end(), text->begin(), text->end());
    }
    out.insert(out.end(), values_.begin(), values_.end());
    return out;
  }

 private:
  // A list or object being written: its count is known at its end, so its items are
  // written after a placeholder and moved behind the count then.
  struct Pending {
    std::size_t start = 0;  // where its items begin
    std::uint64_t count = 0;
    bool object = false;
  };

  // A value that starts inside a list is counted here; the outermost value has nothing to count
  // it.
  bool Tag(std::uint8_t tag) {
    if (!open_.empty() && !open_.back().object) ++open_.back().count;
    values_.push_back(tag);
    return true;
  }
  bool Open(std::uint8_t tag) {
    // The tag is written before the new entry is pushed, so a nested container counts in its
    // parent and not in itself.
    Tag(tag);
    open_.push_back({values_.size(), 0, tag == kObject});
    return true;
  }
  // For [7, 8] the count 2 is inserted right after the list's tag and the items shift behind it.
  // Containers still open start before this point, so their own start positions stay valid.
  bool Close() {
    const Pending done = open_.back();
    open_.pop_back();
    std::vector<std::uint8_t> count;
    PutVarint(count, done.count);
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(done.start), count.begin(),
                   count.end());
    return true;
  }
  std::uint64_t TextIndex(const std::string& text) {
    auto [it, added] = texts_.try_emplace(text, texts_.size());
    // The map's keys keep their addresses when it grows, so order_ can point at them. The number
    // is the map's size before the insertion: 0 for the first text.
    if (added) order_.push_back(&it->first);
    return it->second;
  }

  std::vector<std::uint8_t> values_;
  std::vector<Pending> open_;
  std::unordered_map<std::string, std::uint64_t> texts_;
  std::vector<const std::string*> order_;
};

}  // namespace

bool HasMagic(std::string_view bytes) {
  return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

std::vector<std::uint8_t> FromJson(std::string_view json) {
  StreamWriter writer;
  if (!nlohmann::json::sax_parse(json.begin(), json.end(), &writer))
    throw std::invalid_argument("the text is not JSON");
  return Pack(writer.Stream());
}

std::vector<std::uint8_t> Pack(std::span<const std::uint8_t> stream) {
  // compressBound gives the worst case, and compress2 then replaces it with the real size. The
  // header holds that size, so it is built last and copied into the space kept for it.
  uLongf packedSize = compressBound(static_cast<uLong>(stream.size()));
  std::vector<std::uint8_t> out(kHeaderBytes + packedSize);
  if (compress2(out.data() + kHeaderBytes, &packedSize, stream.data(),
                static_cast<uLong>(stream.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("deflate failed");
  out.resize(kHeaderBytes + packedSize);
  std::vector<std::uint8_t> head(kMagic, kMagic + sizeof kMagic);
  PutLe(head, kVersion, 4);
  PutLe(head, 0, 4);
  PutLe(head, stream.size(), 8);
  PutLe(head, packedSize, 8);
  std::copy(head.begin(), head.end(), out.begin());
  return out;
}

std::optional<std::vector<std::uint8_t>> Unpack(std::string_view file, std::uint64_t maxBytes,
                                                std::string& error) {
  auto fail = [&](const std::string& why) {
    error = "compact file: " + why;
    return std::nullopt;
  };
  if (!HasMagic(file)) return fail("no compact board magic");
  if (file.size() < kHeaderBytes)
    return fail("the header is cut short (" + std::to_string(file.size()) + " of " +
                std::to_string(kHeaderBytes) + " bytes)");
  const std::uint64_t version = GetLe(file, 8, 4);
  if (version != kVersion) return fail("unsupported version " + std::to_string(version));
  if (GetLe(file, 12, 4) != 0) return fail("unknown flags");
  const std::uint64_t size = GetLe(file, 16, 8);
  const std::uint64_t packed = GetLe(file, 24, 8);
  // The length check above keeps the subtraction from wrapping. Both a shortened file and one with
  // extra bytes are refused.
  if (packed != file.size() - kHeaderBytes)
    return fail("the header gives " + std::to_string(packed) + " packed bytes, the file holds " +
                std::to_string(file.size() - kHeaderBytes));
  if (size == 0 || size > maxBytes)
    return fail("the unpacked size " + std::to_string(size) + " is not 1 to " +
                std::to_string(maxBytes) + " bytes");
  // Limits the allocation below by the bytes really present. Dividing the size avoids the overflow
  // that multiplying the packed size could cause.
  if (size / kMaxPackRatio > packed)
    return fail("the unpacked size " + std::to_string(size) + " is more than " +
                std::to_string(kMaxPackRatio) + " times the packed size");
  // zlib's stream counters are of type uInt, so larger sizes would be cut by the casts below.
  if (size > std::numeric_limits<uInt>::max() || packed > std::numeric_limits<uInt>::max())
    return fail("too large");
  std::vector<std::uint8_t> stream(static_cast<std::size_t>(size));
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return fail("cannot start inflating");
  // zlib's input pointer may be declared non-const, hence the cast; inflate only reads from it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + kHeaderBytes));
  z.avail_in = static_cast<uInt>(packed);
  z.next_out = stream.data();
  z.avail_out = static_cast<uInt>(size);
  // The output has room for the whole stream, so a single finishing call is enough.
  const int result = inflate(&z, Z_FINISH);
  const std::uint64_t produced = size - z.avail_out;
  const uInt unread = z.avail_in;
  inflateEnd(&z);
  if (result == Z_STREAM_END && produced == size && unread == 0) return stream;
  if (result == Z_DATA_ERROR || result == Z_NEED_DICT) return fail("the packed stream is corrupt");
  // A stream that has not ended with the output full has more to give, as when 120 bytes are
  // packed under a header that says 100. With room left, the input ran out first.
  if (result != Z_STREAM_END)
    return fail(produced == size ? "the packed stream holds more than the " + std::to_string(size) +
                                       " bytes the header gives"
                                 : "the packed stream is cut short");
  if (produced != size)
    return fail("the packed stream holds " + std::to_string(produced) +
                " bytes, the header gives " + std::to_string(size));
  return fail(std::to_string(unread) + " bytes follow the packed stream");
}

}  // namespace gp::compact
