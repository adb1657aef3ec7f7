#pragma once
// Reading the value stream of a compact object file (compact_objects.h) as the events of a
// JSON parser, into any handler with nlohmann::json's SAX interface. Only .cpp files of the
// engine include this header.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/compact_objects.h"
#include "platform/serialization.h"

namespace gp::compact {

template <class Sax>
class EventReader {
 public:
  EventReader(std::span<const std::uint8_t> stream, Sax& sax, int maxNesting)
      : at_(stream.data()),
        end_(stream.data() + stream.size()),
        sax_(sax),
        maxNesting_(maxNesting) {}

  // True when the stream held a text table and exactly one value, every event taken by the
  // handler; otherwise false with the reason.
  bool Read(std::string& error) {
    if (!ReadTable() || !ReadValue(0)) {
      error = error_.empty() ? "the loader refused a value" : error_;
      return false;
    }
    if (at_ != end_) {
      error = "compact file: " + std::to_string(end_ - at_) + " bytes follow the value";
      return false;
    }
    return true;
  }

 private:
  bool Fail(const std::string& why) {
    if (error_.empty()) error_ = "compact file: " + why;
    return false;
  }
  std::size_t Left() const { return static_cast<std::size_t>(end_ - at_); }

  // At most 10 bytes: the tenth holds the top bit alone and ends the number.
  bool Varint(std::uint64_t& out) {
    out = 0;
    for (int shift = 0;; shift += 7) {
      if (at_ == end_) return Fail("the stream ends inside a number");
      const std::uint8_t byte = *at_++;
      if (shift == 63 && byte > 1) return Fail("a varint does not fit 64 bits");
      out |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return true;
    }
  }

  // A count of items that each take at least `each` bytes of what is left.
  bool Count(std::uint64_t& out, std::size_t each, const char* what) {
    if (!Varint(out)) return false;
    if (out > Left() / each)
      return Fail(std::string(what) + " of " + std::to_string(out) +
                  " cannot fit the bytes left (" + std::to_string(Left()) + ")");
    return true;
  }

  bool ReadTable() {
    std::uint64_t count = 0;
    if (!Count(count, 1, "a text table")) return false;
    texts_.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t length = 0;
      if (!Count(length, 1, "a text")) return false;
      std::string text(reinterpret_cast<const char*>(at_), static_cast<std::size_t>(length));
      if (!IsValidUtf8(text)) return Fail("text " + std::to_string(i) + " is not UTF-8");
      texts_.push_back(std::move(text));
      at_ += length;
    }
    return true;
  }

  // The table's text at the index that comes next; nullptr past the table.
  std::string* TableText() {
    std::uint64_t index = 0;
    if (!Varint(index)) return nullptr;
    if (index >= texts_.size()) {
      Fail("text index " + std::to_string(index) + " is past the table's " +
           std::to_string(texts_.size()));
      return nullptr;
    }
    return &texts_[static_cast<std::size_t>(index)];
  }

  // A text value goes to the handler as a copy (a handler may take it over).
  bool Text(std::string& out) {
    const std::string* text = TableText();
    if (!text) return false;
    out = *text;
    return true;
  }

  template <class Float>
  bool Number() {
    if (Left() < sizeof(Float)) return Fail("the stream ends inside a number");
    Float value;
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    if (!std::isfinite(value)) return Fail("a number is not finite");
    return sax_.number_float(static_cast<double>(value), scratch_);
  }

  bool ReadValue(int depth) {
    if (at_ == end_) return Fail("the stream ends before a value");
    const std::uint8_t tag = *at_++;
    std::uint64_t n = 0;
    switch (tag) {
      case kNull:
        return sax_.null();
      case kFalse:
      case kTrue:
        return sax_.boolean(tag == kTrue);
      case kNegative: {
        if (!Varint(n)) return false;
        // The zigzag form of a negative number is odd.
        if (!(n & 1)) return Fail("a negative integer is held as a non-negative one");
        const auto magnitude = n >> 1;  // |v| - 1
        return sax_.number_integer(-static_cast<std::int64_t>(magnitude) - 1);
      }
      case kUnsigned:
        return Varint(n) && sax_.number_unsigned(n);
      case kFloat32:
        return Number<float>();
      case kFloat64:
        return Number<double>();
      case kText:
        return Text(scratch_) && sax_.string(scratch_);
      case kList:
      case kObject:
        return Container(tag == kObject, depth + 1);
      default:
        return Fail("unknown value tag " + std::to_string(tag));
    }
  }

  bool Container(bool object, int depth) {
    if (depth > maxNesting_)
      return Fail("lists and objects nest deeper than " + std::to_string(maxNesting_) + " levels");
    std::uint64_t count = 0;
    if (!Count(count, object ? 2 : 1, object ? "an object" : "a list")) return false;
    const auto size = static_cast<std::size_t>(count);
    if (!(object ? sax_.start_object(size) : sax_.start_array(size))) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
      if (object) {
        // A key is only read by the handler (nlohmann's parser hands over its own buffer).
        std::string* key = TableText();
        if (!key || !sax_.key(*key)) return false;
      }
      if (!ReadValue(depth)) return false;
    }
    return object ? sax_.end_object() : sax_.end_array();
  }

  const std::uint8_t* at_;
  const std::uint8_t* end_;
  Sax& sax_;
  int maxNesting_;
  std::vector<std::string> texts_;
  std::string scratch_;
  std::string error_;
};

}  // namespace gp::compact
