/*
 * Carries out one HTTP GET through libcurl for a WebRequest and writes the outcome straight into
 * that owner. The constructor sets up an easy handle and puts it on the shared multi handle; from
 * then on OnBody gathers the body in the owner until Complete or Cancel ends the request. Complete
 * weighs the body cap, the curl code and the HTTP status, in that order, before it reports through
 * the owner's Finish or FinishTexture. The owner is held by reference, so it has to outlive the
 * transfer.
 */
#include "platform/http/transfer.h"

#include <stdexcept>
#include <string>

#include "platform/http/curl_multi.h"

namespace gp::http {
namespace {

// libcurl reads the value by the type the option expects, without conversion, so number options
// need a long: hence 1L and the cast of maxRedirects in Configure.
template <class Value>
void Set(const CurlLibrary& curl, CURL* easy, CURLoption option, Value value) {
  if (curl.easy_setopt(easy, option, value) != CURLE_OK)
    throw std::runtime_error("libcurl refused option " + std::to_string(option));
}

}  // namespace

// Codes without a case, such as a failed certificate check or a write error, read as Transfer.
Classified ClassifyCurlCode(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return {WebRequestResult::Success, WebRequestFailure::None};
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return {WebRequestResult::ConnectionError, WebRequestFailure::BadAddress};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return {WebRequestResult::ConnectionError, WebRequestFailure::NoConnection};
    // libcurl gives this one code for the connect timeout, the total timeout and the low-speed
    // limit alike.
    case CURLE_OPERATION_TIMEDOUT:
      return {WebRequestResult::ConnectionError, WebRequestFailure::Timeout};
    case CURLE_TOO_MANY_REDIRECTS:
      return {WebRequestResult::ConnectionError, WebRequestFailure::Redirect};
    case CURLE_FILESIZE_EXCEEDED:
      return {WebRequestResult::DataProcessingError, WebRequestFailure::TooLarge};
    default:
      return {WebRequestResult::ConnectionError, WebRequestFailure::Transfer};
  }
}

// curl_ is taken from the member multi_, since the parameter has been moved from by then.
Transfer::Transfer(WebRequest& owner, std::shared_ptr<CurlMulti> multi)
    : owner_(owner), multi_(std::move(multi)), curl_(multi_->curl()) {
  easy_ = curl_.easy_init();
  if (!easy_) throw std::runtime_error("libcurl: no easy handle");
  // A constructor that throws never runs its destructor, so the handle must be freed here.
  try {
    Configure();
  } catch (...) {
    curl_.easy_cleanup(easy_);
    throw;
  }
  multi_->Add(*this);
}

// libcurl wants an easy handle taken off its multi handle before it is cleaned up.
Transfer::~Transfer() {
  multi_->Remove(*this);
  curl_.easy_cleanup(easy_);
}

void Transfer::Configure() {
  const WebRequestLimits& limits = owner_.limits_;
  Set(curl_, easy_, CURLOPT_URL, owner_.address_.c_str());
  // Only the web's own schemes, also after a redirect.
  Set(curl_, easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  Set(curl_, easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Set(curl_, easy_, CURLOPT_FOLLOWLOCATION, 1L);
  Set(curl_, easy_, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
  Set(curl_, easy_, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  Set(curl_, easy_, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  // A body that only drips in holds no transfer for the whole total timeout.
  Set(curl_, easy_, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  Set(curl_, easy_, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  Set(curl_, easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  Set(curl_, easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  Set(curl_, easy_, CURLOPT_NOSIGNAL, 1L);
  Set(curl_, easy_, CURLOPT_USERAGENT, "gempaint");
  // A declared length above the cap ends the transfer before the body; the write callback
  // keeps the cap for bodies of unknown length.
  if (curl_.easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE,
                        static_cast<curl_off_t>(limits.maxBodyBytes)) != CURLE_OK)
    throw std::runtime_error("libcurl refused the body cap");
  // libcurl keeps these raw pointers: this comes back as self in OnBody, and errorBuffer_ is
  // written to during the transfer. The object must therefore stay at its address while the handle
  // lives.
  if (curl_.easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnBody) != CURLE_OK ||
      curl_.easy_setopt(easy_, CURLOPT_WRITEDATA, this) != CURLE_OK ||
      curl_.easy_setopt(easy_, CURLOPT_PRIVATE, this) != CURLE_OK ||
      curl_.easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_) != CURLE_OK)
    throw std::runtime_error("libcurl refused a callback");
}

std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  std::string& body = transfer.owner_.body_;
  const std::size_t bytes = size * count;
  // The body grows only after this check, so its size never passes the cap and the subtraction
  // cannot wrap. With a cap of 100 and 90 bytes held, a chunk of 10 is taken and one of 11 is
  // refused whole.
  if (bytes > transfer.owner_.limits_.maxBodyBytes - body.size()) {
    transfer.overCap_ = true;
    return 0;  // ends the transfer with a write error
  }
  body.append(data, bytes);
  return bytes;
}

void Transfer::Complete(CURLcode code) {
  long status = 0;
  // Stays 0 when no response arrived. It is stored before the branches, so a transfer that broke
  // off after its headers still shows its status.
  curl_.easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  owner_.responseCode_ = status;
  // Asked before the general error branch: a refused chunk arrives as a write error, which
  // ClassifyCurlCode would report as Transfer instead of TooLarge.
  if (overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
    owner_.body_.clear();
    owner_.Finish(
        WebRequestResult::DataProcessingError, WebRequestFailure::TooLarge,
        "the body is larger than " + std::to_string(owner_.limits_.maxBodyBytes) + " bytes");
    return;
  }
  if (code != CURLE_OK) {
    // A 302 to an ftp address is first classified as BadAddress and then becomes Redirect. With
    // status 0 the request's own address was at fault, and BadAddress stands.
    Classified classified = ClassifyCurlCode(code);
    // A redirect to a scheme other than http or https ends with the scheme refused.
    if (code == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400)
      classified = {WebRequestResult::ConnectionError, WebRequestFailure::Redirect};
    std::string reason = errorBuffer_[0] ? errorBuffer_ : curl_.easy_strerror(code);
    owner_.body_.clear();
    owner_.Finish(classified.result, classified.failure, std::move(reason));
    return;
  }
  // libcurl counts an error status as a completed transfer. The body is kept here, unlike in the
  // failures above, and a texture request ends before an error page could reach the picture
  // decoder.
  if (status >= 400) {
    owner_.Finish(WebRequestResult::ProtocolError, WebRequestFailure::ErrorStatus,
                  "HTTP/1.1 " + std::to_string(status));
    return;
  }
  if (owner_.kind_ == WebRequest::Kind::Texture) {
    owner_.FinishTexture();
    return;
  }
  owner_.Finish(WebRequestResult::Success, WebRequestFailure::None, "");
}

// Only settles the owner's result; the handle is taken down by the destructor.
void Transfer::Cancel() {
  owner_.body_.clear();
  owner_.Finish(WebRequestResult::ConnectionError, WebRequestFailure::Cancelled,
                "the request was cancelled");
}

}  // namespace gp::http
