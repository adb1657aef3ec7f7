/*
 * Checks percent-encoding of one URL component against a table of inputs, then the building of a
 * URL from a base, a path and one query pair.
 */
#include "platform/serialization.h"

#include <gtest/gtest.h>

namespace gp {
namespace {

struct EncodeCase {
  std::string value;
  std::string encoded;
};

class UrlEncodeComponentTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeComponentTest, KeepsUnreservedAndEscapesTheRest) {
  EXPECT_EQ(UrlEncodeComponent(GetParam().value), GetParam().encoded);
}

// The last value passes its length, 3, because it starts with a NUL byte that would otherwise end
// the string at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlEncodeComponentTest,
    ::testing::Values(EncodeCase{"", ""}, EncodeCase{"AZaz09-._~", "AZaz09-._~"},
                      EncodeCase{"Bright Pebble Games", "Bright%20Pebble%20Games"},
                      EncodeCase{"a+b=c&d#e?f/g", "a%2Bb%3Dc%26d%23e%3Ff%2Fg"},
                      EncodeCase{"100%", "100%25"}, EncodeCase{"Zo\xC3\xAB", "Zo%C3%AB"},
                      EncodeCase{std::string("\0\n\x7f", 3), "%00%0A%7F"}));

// Both slashes ending the base give way to the path's own: host// and /p make host/p.
TEST(UrlWithQuery, JoinsBasePathAndEncodedPair) {
  EXPECT_EQ(UrlWithQuery("https://play.google.com", "/store/apps/details", "id", "com.a.b"),
            "https://play.google.com/store/apps/details?id=com.a.b");
  EXPECT_EQ(UrlWithQuery("https://host//", "/p", "k y", "v&w"), "https://host/p?k%20y=v%26w");
}

}  // namespace
}  // namespace gp
