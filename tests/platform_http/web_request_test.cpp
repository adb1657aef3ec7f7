/*
 * Runs WebRequest against a local web server and checks the result, failure kind and reason of
 * each outcome. A test first tells the server what to answer, then makes the request, steps the
 * engine until it is done and only then reads the outcome. Waiting has a deadline, so a stuck
 * request fails its test instead of hanging it. Tests that need short timeouts or small caps set
 * them before making the request.
 */
#include <cstdlib>
#include <string>

#include "http_fixture.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "support/jpeg_writer.h"

namespace gp::testing {
namespace {

std::string PngBytes(int width, int height, Rgba8 fill) {
  const auto bytes = EncodePng(Texture(width, height, fill));
  // Built from a range, so zero bytes in the PNG do not cut the string short.
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(HttpTest, GetGivesTheBodyAsText) {
  server().Serve("/doc.json", R"({"a": 1})", 200, "application/json");
  auto request = WebRequest::Get(server().Url("/doc.json"));
  // Get returns before the answer is in; the frames stepped by Await bring it.
  EXPECT_FALSE(request->IsDone());
  ASSERT_TRUE(Await(request));
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->failure(), WebRequestFailure::None);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), R"({"a": 1})");
  EXPECT_EQ(request->error(), "");
}

TEST_F(HttpTest, ErrorStatusesAreProtocolErrors) {
  for (const int status : {400, 404, 500, 503}) {
    SCOPED_TRACE(status);
    server().Serve("/x", "nope", status, "text/plain");
    auto request = WebRequest::Get(server().Url("/x"));
    ASSERT_TRUE(Await(request));
    // These answers arrive whole, which sets them apart from a ConnectionError, and responseCode
    // keeps the server's number.
    EXPECT_EQ(request->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request->failure(), WebRequestFailure::ErrorStatus);
    EXPECT_EQ(request->responseCode(), status);
  }
}

TEST_F(HttpTest, OnlyHttpAndHttpsAddressesAreAsked) {
  for (const char* address :
       {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "gopher://h/", "http://",
        "", "not an address", "http://exa mple.com/", "/relative/path",
        "dict://127.0.0.1:11211/"}) {
    SCOPED_TRACE(address);
    auto request = WebRequest::Get(address);
    // The refusal happens inside Get, with no Step in between, so a caller can receive a request
    // that is already done.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->failure(), WebRequestFailure::BadAddress);
  }
  EXPECT_EQ(server().TotalHits(), 0);
}

TEST_F(HttpTest, WebAddressCheck) {
  EXPECT_TRUE(IsWebAddress("http://127.0.0.1:8080/a.png"));
  EXPECT_TRUE(IsWebAddress("https://example.com/a?b=c"));
  // The scheme is matched without regard to case.
  EXPECT_TRUE(IsWebAddress("HTTPS://EXAMPLE.COM/"));
  EXPECT_FALSE(IsWebAddress("file://localhost/etc/passwd"));
  EXPECT_FALSE(IsWebAddress("javascript:void(0)"));
  EXPECT_FALSE(IsWebAddress("market://details?id=a.b"));
  EXPECT_FALSE(IsWebAddress("http://a.b/\n"));
}

TEST_F(HttpTest, RedirectsAreFollowedToALimit) {
  server().Serve("/final", "arrived", 200, "text/plain");
  server().Redirect("/hop1", server().Url("/final"));
  auto followed = WebRequest::Get(server().Url("/hop1"));
  ASSERT_TRUE(Await(followed));
  EXPECT_EQ(followed->result(), WebRequestResult::Success);
  EXPECT_EQ(followed->text(), "arrived");

  server().Redirect("/loop", server().Url("/loop"));
  WebRequestLimits limits;
  // Three redirects allowed means four hits on /loop: the first request and three followed hops.
  // The fourth answer is one redirect too many and ends the request.
  limits.maxRedirects = 3;
  auto looping = WebRequest::Get(server().Url("/loop"), limits);
  ASSERT_TRUE(Await(looping));
  EXPECT_EQ(looping->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(looping->failure(), WebRequestFailure::Redirect);
  EXPECT_EQ(server().Hits("/loop"), 4);
}

TEST_F(HttpTest, RedirectsToOtherSchemesAreRefused) {
  for (const char* location : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
    SCOPED_TRACE(location);
    // The address given to Get is a good http one, so the refusal has to come later, when the
    // server's answer names the new location.
    server().Redirect("/away", location);
    auto request = WebRequest::Get(server().Url("/away"));
    ASSERT_TRUE(Await(request));
    EXPECT_NE(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->failure(), WebRequestFailure::Redirect);
    EXPECT_EQ(request->FailureReason(), "redirect refused");
    EXPECT_EQ(request->text(), "");
  }
}

// The few words a log line gives for each way a request can fail.
TEST_F(HttpTest, FailureReasonsNameTheFault) {
  server().Serve("/missing", "gone", 404, "text/plain");
  server().Serve("/big", std::string(3000, 'x'), 200, "text/plain");
  server().Serve("/text.png", "<html>no</html>", 200, "image/png");
  server().Serve("/slow", "late", 200, "text/plain");
  // The stall has to outlast the timeout, 600 against the 200 set below, or the late answer would
  // arrive and the request succeed.
  server().StallNext("/slow", 1, 600);
  server().Redirect("/loop", server().Url("/loop"));
  SetWebRequestTimeouts(engine(), 1000, 200);
  // One set of limits serves two cases: the 3000 bytes of /big exceed the cap of 1000, and /loop
  // goes on past 1 redirect.
  WebRequestLimits small;
  small.maxBodyBytes = 1000;
  small.maxRedirects = 1;
  struct Case {
    std::shared_ptr<WebRequest> request;
    const char* reason;
  };
  // All six requests are made before the first is awaited, so one may be done before its turn
  // comes. Await then returns true without stepping a frame.
  const Case cases[] = {
      {WebRequest::Get(server().Url("/missing")), "HTTP status 404"},
      {WebRequest::Get(server().Url("/big"), small), "too large"},
      {WebRequest::GetTexture(server().Url("/text.png")), "not a picture"},
      {WebRequest::Get(server().Url("/slow")), "timed out"},
      {WebRequest::Get(server().Url("/loop"), small), "redirect refused"},
      {WebRequest::Get("ftp://127.0.0.1/x"), "not an http or https address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    ASSERT_TRUE(Await(c.request));
    EXPECT_EQ(c.request->FailureReason(), c.reason);
  }
  server().Serve("/fine", "ok", 200, "text/plain");
  auto ok = WebRequest::Get(server().Url("/fine"));
  ASSERT_TRUE(Await(ok));
  EXPECT_EQ(ok->FailureReason(), "");
}

TEST_F(HttpTest, BodiesOverTheCapAreRefused) {
  const std::string big(3000, 'x');
  server().Serve("/sized", big, 200, "text/plain");
  // A chunked answer does not state its length up front, so the cap has to hold while the body is
  // coming in.
  server().ServeChunked("/chunked", big);
  WebRequestLimits limits;
  // One byte less than the body. The same body passes further down with a cap of 3000, so a body
  // exactly at the cap is allowed.
  limits.maxBodyBytes = 2999;
  for (const char* path : {"/sized", "/chunked"}) {
    SCOPED_TRACE(path);
    auto request = WebRequest::Get(server().Url(path), limits);
    ASSERT_TRUE(Await(request));
    EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(request->failure(), WebRequestFailure::TooLarge);
    // The part of the body that fitted under the cap is not handed out either.
    EXPECT_EQ(request->text(), "");
  }
  limits.maxBodyBytes = 3000;
  auto fits = WebRequest::Get(server().Url("/chunked"), limits);
  ASSERT_TRUE(Await(fits));
  EXPECT_EQ(fits->result(), WebRequestResult::Success);
  EXPECT_EQ(fits->text(), big);
}

TEST_F(HttpTest, NoServerIsAConnectionError) {
  // A port that was free a moment ago: nothing listens there now.
  int port = 0;
  {
    // The inner block destroys this server before the request is made; only its port number is
    // kept.
    LocalWebServer other;
    port = other.port();
  }
  auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/");
  ASSERT_TRUE(Await(request));
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->failure(), WebRequestFailure::NoConnection);
}

// A real socket has to time out here, so the timeout is short and real.
TEST_F(HttpTest, AStalledServerTimesOut) {
  server().Serve("/slow", "late", 200, "text/plain");
  server().StallNext("/slow", 1, 600);
  SetWebRequestTimeouts(engine(), 1000, 200);
  auto request = WebRequest::Get(server().Url("/slow"));
  ASSERT_TRUE(Await(request));
  // ConnectionError also covers a server that is there but answers too late; failure() tells the
  // two apart.
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->failure(), WebRequestFailure::Timeout);
}

// A body that drips in a byte at a time ends at the low-speed limit, long before the total
// timeout.
TEST_F(HttpTest, ADrippingBodyEndsAtTheLowSpeedLimit) {
  server().ServeDrip("/drip", std::string(100, 'x'), 100);
  // Asks for 1000 bytes a second, measured over 1 second. The whole body is only 100 bytes, so it
  // can't reach that speed however it drips.
  SetWebRequestLowSpeedLimit(engine(), 1000, 1);
  auto request = WebRequest::Get(server().Url("/drip"));
  // Eight seconds instead of the usual ten, so an ending that comes too late fails the test.
  ASSERT_TRUE(Await(request, 8));
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->failure(), WebRequestFailure::Timeout);
  // Bytes that came in before the limit struck are not given out as text.
  EXPECT_TRUE(request->text().empty());
}

TEST_F(HttpTest, TheLowSpeedLimitIsOnByDefault) {
  http::HttpService& service = engine().Service<http::HttpService>();
  // Other tests set a limit of their own and would not notice a change to these defaults, which
  // decide how slow a download may be before it is ended.
  EXPECT_EQ(service.lowSpeedBytesPerSecond, 1024);
  EXPECT_EQ(service.lowSpeedSeconds, 15);
}

TEST_F(HttpTest, TextureRequestsDecodePictures) {
  // Unequal sides make a swap of width and height show up.
  server().Serve("/a.png", PngBytes(3, 2, Rgba8{10, 20, 30, 255}), 200, "image/png");
  auto request = WebRequest::GetTexture(server().Url("/a.png"));
  ASSERT_TRUE(Await(request));
  ASSERT_EQ(request->result(), WebRequestResult::Success);
  // A null texture ends the test here, as the lines below read through the pointer.
  ASSERT_NE(request->texture(), nullptr);
  EXPECT_EQ(request->texture()->Width(), 3);
  EXPECT_EQ(request->texture()->Height(), 2);
  EXPECT_EQ(request->texture()->GetPixel32(1, 1), (Rgba8{10, 20, 30, 255}));
}

TEST_F(HttpTest, TextureRequestsTakeJpegToo) {
  const auto jpeg = JpegOf(24, 12, 30, 140, 220);
  server().Serve("/a.jpg", std::string(jpeg.begin(), jpeg.end()), 200, "image/jpeg");
  auto request = WebRequest::GetTexture(server().Url("/a.jpg"));
  ASSERT_TRUE(Await(request));
  ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
  EXPECT_EQ(request->texture()->Width(), 24);
  EXPECT_EQ(request->texture()->Height(), 12);
  const Rgba8 pixel = request->texture()->GetPixel32(3, 3);
  // JPEG is lossy, so a blue of 220 may come back as anything from 216 to 224.
  EXPECT_NEAR(pixel.b, 220, 4);
}

TEST_F(HttpTest, TextureRequestsRefuseWhatIsNotAPictureWithinTheCaps) {
  // Served as image/png, so the refusal has to come from the bytes and not from the content type.
  server().Serve("/text.png", "<html>not a picture</html>", 200, "image/png");
  // A real PNG, one pixel wider than the cap of 64, so only the cap can refuse it.
  server().Serve("/wide.png", PngBytes(65, 1, Rgba8{}), 200, "image/png");
  WebRequestLimits limits;
  limits.maxPictureSide = 64;
  for (const char* path : {"/text.png", "/wide.png"}) {
    SCOPED_TRACE(path);
    auto request = WebRequest::GetTexture(server().Url(path), limits);
    ASSERT_TRUE(Await(request));
    EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
    // A picture with too long a side counts as NotAPicture; TooLarge is the failure for a body
    // over its byte cap.
    EXPECT_EQ(request->failure(), WebRequestFailure::NotAPicture);
    EXPECT_EQ(request->texture(), nullptr);
  }
}

TEST_F(HttpTest, ReleasingARequestCancelsItsTransfer) {
  server().Serve("/slow", "late", 200, "text/plain");
  server().StallNext("/slow", 1, 300);
  auto request = WebRequest::Get(server().Url("/slow"));
  auto& service = engine().Service<http::HttpService>();
  EXPECT_EQ(service.runningRequests(), 1u);
  // Drops the last reference, and the count falls at once, without a Step. This holds only while
  // the service does not share ownership of the request.
  request.reset();
  EXPECT_EQ(service.runningRequests(), 0u);
  // Frames go on after the release, so that anything still pointing at the destroyed request would
  // be used here.
  engine().RunFrames(3);
}

TEST_F(HttpTest, RequestsStillRunningWhenTheEngineStopsEndCancelled) {
  server().Serve("/slow", "late", 200, "text/plain");
  server().StallNext("/slow", 1, 300);
  auto request = WebRequest::Get(server().Url("/slow"));
  // The test's own reference keeps the request alive past its engine. It must end as done, or code
  // waiting on it would wait forever.
  RestartEngine();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->failure(), WebRequestFailure::Cancelled);
}

// A routine waits for the request between frames and resumes once it is done.
class Fetcher : public Component {
  GP_COMPONENT(Fetcher)
 public:
  std::string address;
  std::string got;
  bool finished = false;
  // Reads address when it runs, so set that before starting the routine. got is written before
  // finished, because the test stops stepping on finished and then reads got.
  Routine Fetch() {
    auto request = WebRequest::Get(address);
    // The local variable keeps the request alive while the routine is suspended; without an owner
    // the transfer would be cancelled.
    co_await request;
    got = request->text();
    finished = true;
  }
};
GP_REGISTER_COMPONENT(Fetcher);

TEST_F(HttpTest, ARoutineAwaitsTheRequest) {
  server().Serve("/r", "resumed", 200, "text/plain");
  auto& fetcher = engine().CreateGameObject("fetcher").AddComponent<Fetcher>();
  fetcher.address = server().Url("/r");
  fetcher.StartCoroutine(fetcher.Fetch());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The request is local to Fetch and out of reach of Await, so this loop steps the frames itself
  // and watches finished.
  while (!fetcher.finished && std::chrono::steady_clock::now() < deadline) {
    engine().Service<http::HttpService>().WaitForActivity(5);
    engine().Step();
  }
  EXPECT_TRUE(fetcher.finished);
  EXPECT_EQ(fetcher.got, "resumed");
}

}  // namespace
}  // namespace gp::testing

namespace gp::testing {
namespace {

// A self-signed certificate is not trusted: certificates are always verified.
TEST(HttpsTest, AnUntrustedCertificateIsRefused) {
  // Declared first and so destroyed last, after the engine that uses it as data directory and the
  // server that is given its files.
  TempDir keys;
  const std::string cert = (keys.path() / "cert.pem").string();
  const std::string key = (keys.path() / "key.pem").string();
  // -nodes leaves the key without a passphrase, so nobody has to type one in. The output is thrown
  // away, and the exit status alone decides whether the test is skipped.
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-keyout '" +
      key + "' -out '" + cert + "' > /dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl to make a certificate";
  Log::SetEcho(false);
  EngineConfig config;
  config.dataDir = keys.path();
  Engine engine(config);
  LocalWebServer server(cert, key);
  server.Serve("/secret", "should not arrive", 200, "text/plain");
  auto request = WebRequest::Get(server.Url("/secret"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
    engine.Service<http::HttpService>().WaitForActivity(5);
    engine.Step();
  }
  // Has to come before the ASSERT, which returns from the test when it fails and would leave the
  // echo off for later tests.
  Log::SetEcho(true);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->failure(), WebRequestFailure::Transfer);
  EXPECT_EQ(request->text(), "");
  // Transfer alone does not say what went wrong, so the error text must name the certificate.
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
}

}  // namespace
}  // namespace gp::testing
