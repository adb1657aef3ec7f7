#include "platform/http/curl_library.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "http_fixture.h"
#include "platform/http.h"
#include "platform/http/http_service.h"

namespace gp::testing {
namespace {

// In a process of its own (the test program started again for this test alone), so that no
// earlier test has opened libcurl already.
using CurlLibraryDeathTest = HttpTest;

TEST_F(CurlLibraryDeathTest, IsOpenedByTheFirstRequestAndNotWithTheEngine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        server().Serve("/a.txt", "a", 200, "text/plain");
        engine().Step();
        engine().Step();
        auto& http = engine().Service<http::HttpService>();
        http.Poll();
        if (http.runningRequests() != 0 || http::CurlIsOpen()) std::_Exit(1);
        auto request = WebRequest::Get(server().Url("/a.txt"));
        if (!http::CurlIsOpen()) std::_Exit(2);
        if (!Await(request) || request->text() != "a") std::_Exit(3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(CurlLibrary, GivesEveryEntryPoint) {
  const http::CurlLibrary* curl = http::Curl();
  ASSERT_NE(curl, nullptr);
  EXPECT_TRUE(http::CurlIsOpen());
  EXPECT_NE(curl->easy_setopt, nullptr);
  EXPECT_NE(curl->free, nullptr);
  EXPECT_EQ(http::Curl(), curl);
}

}  // namespace
}  // namespace gp::testing
