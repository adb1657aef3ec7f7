/*
 * Starts a web request as it is constructed and keeps its outcome. The constructor checks the
 * address, fills in unset limits from the HttpService and creates the platform's transfer, which
 * later reports back through Finish or FinishTexture. Failures on the way, whether a bad address
 * or a standard exception, become a finished request instead of reaching the caller.
 */
#include <cstdint>
#include <span>
#include <stdexcept>

#include "platform/http.h"
#include "platform/http/http_service.h"
#include "platform/render/picture.h"
#ifdef __EMSCRIPTEN__
#include "platform/http/fetch/fetch_transfer.h"
#else
#include "platform/http/transfer.h"
#endif

namespace gp {

// After a bad address no transfer is created, so the request is already finished when the caller
// gets it.
WebRequest::WebRequest(std::string address, Kind kind, WebRequestLimits limits)
    : address_(std::move(address)), kind_(kind), limits_(limits) {
  if (!IsWebAddress(address_)) {
    Finish(WebRequestResult::ConnectionError, WebRequestFailure::BadAddress,
           "not an http or https address: " + address_);
    return;
  }
  try {
    auto& service = Engine::Current().Service<http::HttpService>();
    // Zero or less means unset. The defaults must be in place before the transfer is made, because
    // the libcurl Transfer reads limits_ in its own constructor.
    if (limits_.connectTimeoutMs <= 0) limits_.connectTimeoutMs = service.connectTimeoutMs;
    if (limits_.totalTimeoutMs <= 0) limits_.totalTimeoutMs = service.totalTimeoutMs;
    if (limits_.lowSpeedBytesPerSecond <= 0)
      limits_.lowSpeedBytesPerSecond = service.lowSpeedBytesPerSecond;
    if (limits_.lowSpeedSeconds <= 0) limits_.lowSpeedSeconds = service.lowSpeedSeconds;
#ifdef __EMSCRIPTEN__
    transfer_ = std::make_unique<http::Transfer>(*this);  // the browser's fetch
#else
    transfer_ = std::make_unique<http::Transfer>(*this, service.multi());
#endif
  } catch (const std::exception& e) {
    Finish(WebRequestResult::ConnectionError, WebRequestFailure::Transfer, e.what());
  }
}

// Defaulted here, where http::Transfer is a complete type; a std::unique_ptr can delete only a
// complete type.
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string address, WebRequestLimits limits) {
  return std::make_shared<WebRequest>(std::move(address), Kind::Text, limits);
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string address, WebRequestLimits limits) {
  return std::make_shared<WebRequest>(std::move(address), Kind::Texture, limits);
}

// Gives a short text for the kind of failure; only Transfer adds the detail kept in error_.
std::string WebRequest::FailureReason() const {
  switch (failure_) {
    case WebRequestFailure::None:
      return "";
    case WebRequestFailure::BadAddress:
      return "not an http or https address";
    case WebRequestFailure::NoConnection:
      return "no connection";
    case WebRequestFailure::Timeout:
      return "timed out";
    case WebRequestFailure::Redirect:
      return "redirect refused";
    case WebRequestFailure::ErrorStatus:
      return "HTTP status " + std::to_string(responseCode_);
    case WebRequestFailure::TooLarge:
      return "too large";
    case WebRequestFailure::NotAPicture:
      return "not a picture";
    case WebRequestFailure::Transfer:
      return "transfer failed: " + error_;
    case WebRequestFailure::Cancelled:
      return "cancelled";
  }
  // Reached only if failure_ holds a value that has no case above.
  return error_;
}

// Touches neither body_ nor texture_, so a caller that wants the partial body gone clears it
// first.
void WebRequest::Finish(WebRequestResult result, WebRequestFailure failure, std::string error) {
  result_ = result;
  failure_ = failure;
  error_ = std::move(error);
}

void WebRequest::FinishTexture() {
  PngLimits pictureLimits;
  // One cap serves both sides, and the pixel cap is separate: with a side cap of 4096 and a pixel
  // cap of 1000000, a 2000 by 2000 picture fits the sides but has 4000000 pixels.
  pictureLimits.max_width = limits_.maxPictureSide;
  pictureLimits.max_height = limits_.maxPictureSide;
  pictureLimits.max_pixels = limits_.maxPicturePixels;
  // The span only views body_, which must stay unchanged while the picture is decoded.
  PngDecodeResult decoded = DecodePicture(
      std::span(reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()), pictureLimits);
  if (!decoded.Ok()) {
    Finish(WebRequestResult::DataProcessingError, WebRequestFailure::NotAPicture,
           "not a picture: " + decoded.error);
    return;
  }
  texture_ = std::move(decoded.texture);
  Finish(WebRequestResult::Success, WebRequestFailure::None, "");
}

}  // namespace gp
