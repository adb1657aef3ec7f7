/*
 * Percent-encodes text byte by byte and joins a base, a path and one encoded key=value pair into
 * an address.
 */
#include "platform/serialization.h"

namespace gp {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string UrlEncodeComponent(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    // A byte above 0x7F may be negative as char, and c >> 4 would then index before kHex. 0xC3
    // gives kHex[12] and kHex[3], "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string UrlWithQuery(std::string_view base, std::string_view path, std::string_view key,
                         std::string_view value) {
  while (!base.empty() && base.back() == '/')
    base.remove_suffix(1);
  std::string out(base);
  // The path goes in unencoded and must bring its own leading '/'.
  out += path;
  out += '?';
  out += UrlEncodeComponent(key);
  out += '=';
  out += UrlEncodeComponent(value);
  return out;
}

}  // namespace gp
