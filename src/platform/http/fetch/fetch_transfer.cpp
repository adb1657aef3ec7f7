/*
 * Runs one GET as a browser fetch that loads the body into memory. The constructor starts it with
 * this object as user data; both static callbacks recover the object from there and lead to
 * Complete, which sorts the outcome into a result and finishes the owning request. The object must
 * therefore stay at one address while the fetch runs.
 */
#include "platform/http/fetch/fetch_transfer.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace gp::http {

Transfer::Transfer(WebRequest& owner) : owner_(owner) {
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  // The method is a character array inside the attributes, so the text is copied in.
  std::strcpy(attributes.requestMethod, "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.timeoutMSecs = static_cast<unsigned>(owner_.limits_.totalTimeoutMs);
  attributes.userData = this;
  attributes.onsuccess = &Transfer::OnSuccess;
  attributes.onerror = &Transfer::OnError;
  fetch_ = emscripten_fetch(&attributes, owner_.address_.c_str());
  if (!fetch_) throw std::runtime_error("the browser did not start the fetch");
}

Transfer::~Transfer() {
  if (fetch_) emscripten_fetch_close(fetch_);  // cancels a running fetch, no callback
}

void Transfer::OnSuccess(emscripten_fetch_t* fetch) {
  static_cast<Transfer*>(fetch->userData)->Complete(fetch, true);
}

void Transfer::OnError(emscripten_fetch_t* fetch) {
  static_cast<Transfer*>(fetch->userData)->Complete(fetch, false);
}

void Transfer::Complete(emscripten_fetch_t* fetch, bool transferred) {
  const long status = fetch->status;
  const std::uint64_t bytes = fetch->numBytes;
  const WebRequestLimits& limits = owner_.limits_;
  owner_.responseCode_ = status;
  // The cap itself is allowed: with the default of 8388608 bytes, a body of that size passes and
  // one byte more ends as TooLarge, with body_ left unfilled.
  if (bytes > limits.maxBodyBytes) {
    owner_.Finish(WebRequestResult::DataProcessingError, WebRequestFailure::TooLarge,
                  "the body is larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
  } else if (status == 0) {
    // The browser tells no more: refused, unreachable, timed out or not allowed (CORS).
    owner_.Finish(WebRequestResult::ConnectionError, WebRequestFailure::NoConnection,
                  std::string("the fetch failed: ") + fetch->statusText);
  } else {
    // Stored before the status is judged, so a 404 ends as ProtocolError but its page can still be
    // read through text().
    owner_.body_.assign(fetch->data, static_cast<std::size_t>(bytes));
    if (status >= 400 || !transferred) {
      owner_.Finish(WebRequestResult::ProtocolError, WebRequestFailure::ErrorStatus,
                    "HTTP " + std::to_string(status));
    } else if (owner_.kind_ == WebRequest::Kind::Texture) {
      owner_.FinishTexture();
    } else {
      owner_.Finish(WebRequestResult::Success, WebRequestFailure::None, "");
    }
  }
  emscripten_fetch_close(fetch);
  // Cleared so that the destructor does not close the same fetch again.
  fetch_ = nullptr;
}

}  // namespace gp::http
