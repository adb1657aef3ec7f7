#pragma once
// One GET transfer of a web request: its libcurl easy handle with every cap and check set,
// and the classification of how it ended.
#include <curl/curl.h>

#include <memory>

#include "platform/http.h"
#include "platform/http/curl_library.h"

namespace gp::http {

class CurlMulti;

class Transfer {
 public:
  // Configures the handle and adds it to the multi handle. Throws std::runtime_error when
  // libcurl refuses an option (it is then not added).
  Transfer(WebRequest& owner, std::shared_ptr<CurlMulti> multi);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* easy() const { return easy_; }
  // Called by the multi handle when the transfer has ended (it is no longer on it).
  void Complete(CURLcode code);
  // Called when the engine stops with the transfer still running.
  void Cancel();

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  void Configure();

  WebRequest& owner_;
  std::shared_ptr<CurlMulti> multi_;
  const CurlLibrary& curl_;
  CURL* easy_ = nullptr;
  bool overCap_ = false;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

// How a libcurl result code reads as a request result.
struct Classified {
  WebRequestResult result;
  WebRequestFailure failure;
};
Classified ClassifyCurlCode(CURLcode code);

}  // namespace gp::http
