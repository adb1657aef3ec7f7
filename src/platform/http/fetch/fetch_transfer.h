#pragma once
// One GET of a web request in the browser: an emscripten fetch (the page's own fetch, so
// the server must allow the page's origin), finished on the main thread when it ends.
#include <emscripten/fetch.h>

#include "platform/http.h"

namespace gp::http {

class Transfer {
 public:
  // Starts the fetch. Throws std::runtime_error when the browser refuses to start it.
  explicit Transfer(WebRequest& owner);
  // Letting go of a running transfer cancels it.
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

 private:
  static void OnSuccess(emscripten_fetch_t* fetch);
  static void OnError(emscripten_fetch_t* fetch);
  void Complete(emscripten_fetch_t* fetch, bool transferred);

  WebRequest& owner_;
  emscripten_fetch_t* fetch_ = nullptr;  // closed on completion or cancellation
};

}  // namespace gp::http
