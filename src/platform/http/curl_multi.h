#pragma once
// One libcurl multi handle: every transfer of an engine runs on it, driven from the main
// thread without blocking.
#include <curl/curl.h>

#include <unordered_set>

#include "platform/http/curl_library.h"

namespace gp::http {

class Transfer;

class CurlMulti {
 public:
  // Throws std::runtime_error when libcurl cannot be opened or gives no multi handle.
  CurlMulti();
  ~CurlMulti();
  CurlMulti(const CurlMulti&) = delete;
  CurlMulti& operator=(const CurlMulti&) = delete;

  void Add(Transfer& transfer);
  void Remove(Transfer& transfer);
  // Moves every transfer on as far as it can go now, then finishes those that ended.
  void Perform();
  // Waits up to `milliseconds` of real time for socket activity (or returns at once when
  // there is none to wait for).
  void Wait(int milliseconds);
  // Ends every running transfer as cancelled.
  void CancelAll();
  std::size_t running() const { return transfers_.size(); }
  const CurlLibrary& curl() const { return curl_; }

 private:
  const CurlLibrary& curl_;
  CURLM* multi_ = nullptr;
  bool globalInit_ = false;
  std::unordered_set<Transfer*> transfers_;
};

}  // namespace gp::http
