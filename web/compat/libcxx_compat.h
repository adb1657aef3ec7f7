// What the game takes from C++20's library and emscripten 3.1.6's libc++ 13 does not have
// yet, for the browser build only (force-included there): std::bit_cast,
// std::ranges::equal over two ranges (with or without a predicate), and std::to_chars / std::from_chars of float and
// double. The number conversions keep the standard's contract: shortest text that reads
// back to the same value, and strict parsing of the whole given span (no leading spaces
// or '+', the C locale).
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
           is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

namespace ranges {
template <class A, class B>
constexpr bool equal(const A& a, const B& b) {
  return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b));
}
template <class A, class B, class Same>
constexpr bool equal(const A& a, const B& b, Same same) {
  return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b), same);
}
}  // namespace ranges

namespace gempaint_compat {

template <class T>
T Parse(const char* text, char** end) {
  if constexpr (is_same_v<T, float>)
    return std::strtof(text, end);
  else
    return std::strtod(text, end);
}

template <class T>
to_chars_result Shortest(char* first, char* last, T value) {
  char text[64];
  int length = 0;
  if (!std::isfinite(value)) {
    length = std::snprintf(text, sizeof text, "%s",
                           std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                             : (value < 0 ? "-inf" : "inf"));
  } else {
    const int most = is_same_v<T, float> ? 9 : 17;
    for (int precision = 1; precision <= most; ++precision) {
      length = std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
      if (Parse<T>(text, nullptr) == value) break;
    }
    // Whole numbers that "%g" would write with an exponent are written out when that is
    // no longer, as std::to_chars does.
    if (std::strchr(text, 'e') && std::fabs(value) < 1e16 && std::trunc(value) == value) {
      char whole[64];
      const int wholeLength =
          std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
      if (wholeLength <= length) {
        std::memcpy(text, whole, static_cast<std::size_t>(wholeLength) + 1);
        length = wholeLength;
      }
    }
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, errc()};
}

template <class T>
from_chars_result Read(const char* first, const char* last, T& value) {
  char text[512];
  const std::size_t size = static_cast<std::size_t>(last - first);
  if (size == 0 || size >= sizeof text || *first == '+' || *first == ' ' ||
      (*first >= '\t' && *first <= '\r'))
    return {first, errc::invalid_argument};
  std::memcpy(text, first, size);
  text[size] = '\0';
  // Hexadecimal is no part of the general format.
  const char* digits = text[0] == '-' ? text + 1 : text;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = 0;
    return {first + (digits - text) + 1, errc()};
  }
  char* end = nullptr;
  errno = 0;
  const T parsed = Parse<T>(text, &end);
  if (end == text) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text);
  if (errno == ERANGE) return {ptr, errc::result_out_of_range};
  value = parsed;
  return {ptr, errc()};
}

}  // namespace gempaint_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return gempaint_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return gempaint_compat::Shortest(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return gempaint_compat::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return gempaint_compat::Read(first, last, value);
}

}  // namespace std
#endif
