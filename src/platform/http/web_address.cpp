#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/http.h"
#include "platform/http/curl_library.h"

namespace gp {
namespace {

struct UrlDeleter {
  const http::CurlLibrary* curl;
  void operator()(CURLU* url) const { curl->url_cleanup(url); }
};
struct TextDeleter {
  const http::CurlLibrary* curl;
  void operator()(char* text) const { curl->free(text); }
};

std::string Part(const http::CurlLibrary& curl, CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl.url_get(url, part, &raw, 0) != CURLUE_OK || !raw) return "";
  std::unique_ptr<char, TextDeleter> text(raw, TextDeleter{&curl});
  return text.get();
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  // Control characters and spaces never belong in an address; libcurl would take some.
  for (const char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  // Without libcurl no address can be fetched (the reason is logged once).
  const http::CurlLibrary* curl = http::Curl();
  if (!curl) return false;
  std::unique_ptr<CURLU, UrlDeleter> url(curl->url(), UrlDeleter{curl});
  if (!url) return false;
  const std::string text(address);
  if (curl->url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
  const std::string scheme = Part(*curl, url.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") return false;
  return !Part(*curl, url.get(), CURLUPART_HOST).empty();
}

}  // namespace gp
