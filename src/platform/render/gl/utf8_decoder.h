#pragma once
// Reads UTF-8 text one code point at a time, for text layout.
#include <cstddef>
#include <string_view>

namespace gp {

// U+FFFD, what a malformed sequence decodes to.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point that starts at text[pos] and moves pos past it. A malformed
// sequence (a stray continuation byte, a truncated or overlong sequence, a surrogate,
// a value above U+10FFFF) decodes to kReplacementCharacter and consumes one byte, so
// the text after it still reads. pos must be < text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace gp
