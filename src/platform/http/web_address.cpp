#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/http.h"

namespace gp {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

std::string Part(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || !raw) return "";
  std::unique_ptr<char, TextDeleter> text(raw);
  return text.get();
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  // Control characters and spaces never belong in an address; libcurl would take some.
  for (const char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) return false;
  const std::string text(address);
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
  const std::string scheme = Part(url.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") return false;
  return !Part(url.get(), CURLUPART_HOST).empty();
}

}  // namespace gp
