#pragma once
// HTTP GET requests, awaited by stepped routines:
//
//   auto request = WebRequest::Get(address, {.maxBodyBytes = 1 << 20});
//   co_await request;                       // resumes on a later frame, when it is done
//   if (request->result() == WebRequestResult::Success) Use(request->text());
//
// Transfers run on the engine's main thread: the engine's HTTP service drives every
// transfer a little each frame, without blocking, so no thread of ours touches game
// state. A request is released (and its transfer cancelled) when its last holder lets
// go of it.
//
// Every request is bounded: only http and https addresses, redirects followed to a small
// limit and only to http or https, a connect and a total timeout, a cap on the body's size,
// and TLS certificates and host names always verified. A texture request also caps the
// picture's size in pixels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/texture.h"

namespace gp {

class Engine;
namespace http {
class Transfer;
}

// How a request ended.
enum class WebRequestResult : std::int32_t {
  InProgress = 0,
  Success = 1,
  ConnectionError = 2,      // no connection, refused, timed out, bad address, TLS failure
  ProtocolError = 3,        // the server answered with an error status (400 and above)
  DataProcessingError = 4,  // the body was too large, or not a picture for a texture request
};

// The reason behind a result other than success, for log lines and tests.
enum class WebRequestFailure : std::int32_t {
  None = 0,
  BadAddress,    // not an http or https address with a host
  NoConnection,  // the host could not be reached or resolved
  Timeout,       // the connect or the total timeout passed
  Redirect,      // more redirects than allowed, or one to another scheme
  ErrorStatus,   // a status of 400 or above
  TooLarge,      // the body passed its cap
  NotAPicture,   // a texture request whose body does not decode as a picture
  Transfer,      // any other failure of the transfer (TLS, a broken response ...)
  Cancelled,     // the engine stopped before the transfer ended
};

struct WebRequestLimits {
  // Milliseconds of real time; 0 takes the engine's timeouts (SetWebRequestTimeouts).
  long connectTimeoutMs = 0;
  long totalTimeoutMs = 0;
  // A transfer that moves fewer than lowSpeedBytesPerSecond for lowSpeedSeconds in a row is
  // ended as timed out; 0 takes the engine's low-speed limit (SetWebRequestLowSpeedLimit).
  long lowSpeedBytesPerSecond = 0;
  long lowSpeedSeconds = 0;
  std::size_t maxBodyBytes = 8u << 20;
  int maxRedirects = 5;
  // Texture requests: the largest picture accepted.
  int maxPictureSide = 4096;
  std::uint64_t maxPicturePixels = 16u << 20;
};

class WebRequest {
 public:
  enum class Kind { Text, Texture };

  // Starts a GET on the current engine's HTTP service. A bad address gives a request that
  // is already done, with a ConnectionError / BadAddress result.
  static std::shared_ptr<WebRequest> Get(std::string address, WebRequestLimits limits = {});
  // The same, taking the body as a picture (PNG or JPEG): the result is Success only when it
  // decoded within the limits.
  static std::shared_ptr<WebRequest> GetTexture(std::string address, WebRequestLimits limits = {});

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const { return result_ != WebRequestResult::InProgress; }
  WebRequestResult result() const { return result_; }
  WebRequestFailure failure() const { return failure_; }
  // Why it failed, in words ("" on success).
  const std::string& error() const { return error_; }
  // Why it failed, in a few words for a log line: "too large", "timed out", "redirect
  // refused", "HTTP status 404", "not a picture", ... ("" on success or while running).
  std::string FailureReason() const;
  // The final HTTP status (0 when there was no response).
  long responseCode() const { return responseCode_; }
  const std::string& address() const { return address_; }
  Kind kind() const { return kind_; }
  // The body as received (also on an error status).
  const std::string& text() const { return body_; }
  // Texture requests that succeeded: the decoded picture.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // Use Get or GetTexture; this starts the transfer on the current engine.
  WebRequest(std::string address, Kind kind, WebRequestLimits limits);

 private:
  friend class http::Transfer;
  void Finish(WebRequestResult result, WebRequestFailure failure, std::string error);
  // Decodes the body as a picture within the limits and finishes with it (or with why not).
  void FinishTexture();

  std::string address_;
  Kind kind_;
  WebRequestLimits limits_;
  WebRequestResult result_ = WebRequestResult::InProgress;
  WebRequestFailure failure_ = WebRequestFailure::None;
  std::string error_;
  long responseCode_ = 0;
  std::string body_;
  std::shared_ptr<Texture> texture_;
  // The running transfer, owned here so that letting go of the request cancels it.
  std::unique_ptr<http::Transfer> transfer_;
};

// The timeouts of requests that do not set their own, in milliseconds of real time: 10 s
// to connect and 60 s in all unless changed.
void SetWebRequestTimeouts(Engine& engine, long connectTimeoutMs, long totalTimeoutMs);

// The low-speed limit of requests that do not set their own: a transfer slower than
// bytesPerSecond for `seconds` of real time in a row ends as timed out. 1024 bytes a second
// for 15 s unless changed.
void SetWebRequestLowSpeedLimit(Engine& engine, long bytesPerSecond, long seconds);

// True for an "http://" or "https://" address (scheme in any case) with a host.
bool IsWebAddress(std::string_view address);

}  // namespace gp
