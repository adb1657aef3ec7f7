/*
 * Decodes each byte string to its end and compares the code points with a table. A malformed
 * sequence yields one replacement character for each of its bytes, and decoding resumes at the
 * next byte, so text after the damage is kept.
 */
#include "platform/render/gl/utf8_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gp {
namespace {

std::vector<char32_t> DecodeAll(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t pos = 0;
  // DecodeUtf8 has to move pos forward on every call, malformed bytes included, or this loop would
  // not end. Empty text gives an empty result.
  while (pos < text.size())
    out.push_back(DecodeUtf8(text, pos));
  return out;
}

TEST(Utf8Decoder, ReadsWellFormedAndReplacesMalformedBytes) {
  constexpr char32_t R = kReplacementCharacter;
  struct Case {
    const char* what;
    std::string text;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"ascii", "42", {U'4', U'2'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x92\x8E", {0x1F48E}},
      {"stray continuation",
       "\x80"
       "a",
       {R, U'a'}},
      {"truncated at the end", "a\xE2\x82", {U'a', R, R}},
      {"broken by ascii",
       "\xE2"
       "a",
       {R, U'a'}},
      {"overlong", "\xC0\xAF", {R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"invalid lead", "\xFF\xFE", {R, R}},
      {"nul", std::string("\0", 1), {0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeAll(c.text), c.expected) << c.what;
}

}  // namespace
}  // namespace gp
