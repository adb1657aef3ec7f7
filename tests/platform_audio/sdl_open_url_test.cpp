/*
 * Pins down which addresses IsOpenableUrl accepts and how SdlOpenUrl refuses the others. The table
 * test checks the verdict and its reason for each address. The second test hands SdlOpenUrl only
 * addresses that must be refused, and expects one error line for each, made of a prefix and that
 * same reason.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/sdl/sdl_open_url.h"

namespace gp {
namespace {

TEST(OpenUrl, WhichAddressesAreHandedOver) {
  using namespace std::string_literals;
  struct Case {
    std::string url;
    bool ok;
    const char* why;
  };
  // The s suffix and the added '\0' put a zero byte inside the string; in a plain literal the text
  // would end there. \xc2\x85 is the UTF-8 form of the control character U+0085, while \xc3\xa9 is
  // a letter and passes.
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=com.example.game", true, ""},
      {"market://details?id=com.example.game", true, ""},
      {"mailto:someone@example.com", true, ""},
      {"x-my.app+1:thing with spaces", true, ""},
      {"", false, "the address is empty"},
      {"https://example.com/\nrm -rf /", false, "the address contains a control character"},
      {"https://example.com/\tpage", false, "the address contains a control character"},
      {"https://example.com/"s + '\0' + "tail", false, "the address contains a control character"},
      {"https://example.com/\x7f", false, "the address contains a control character"},
      {"https://example.com/\xc2\x85", false, "the address contains a control character"},
      {"https://example.com/caf\xc3\xa9", true, ""},
      {"example.com/page", false, "the address has no scheme: example.com/page"},
      {"--help", false, "the address has no scheme: --help"},
      {"1http://example.com", false, "the address has no scheme: 1http://example.com"},
      {":foo", false, "the address has no scheme: :foo"},
      {"/etc/passwd", false, "the address has no scheme: /etc/passwd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Starts out non-empty, so an accepted address passes only if the check clears why.
    std::string why = "unchanged";
    EXPECT_EQ(IsOpenableUrl(c.url, &why), c.ok);
    EXPECT_EQ(why, c.why);
  }
}

TEST(OpenUrl, RefusedAddressesAreLoggedAndNeverOpened) {
  LogCapture log;
  EXPECT_FALSE(SdlOpenUrl(""));
  EXPECT_FALSE(SdlOpenUrl("https://example.com/\r\nx"));
  EXPECT_FALSE(SdlOpenUrl("www.example.com"));
  ASSERT_EQ(log.Lines().size(), 3u);
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.level, LogLevel::Error);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "Open URL refused: the address is empty",
                             "Open URL refused: the address contains a control character",
                             "Open URL refused: the address has no scheme: www.example.com"}));
}

}  // namespace
}  // namespace gp
