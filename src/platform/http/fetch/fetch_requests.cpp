// The browser's HTTP service: the browser runs every fetch and calls back
// on the main thread between frames, so there is nothing to poll or wait for.
#include <cctype>
#include <stdexcept>
#include <string>

#include "platform/http.h"
#include "platform/http/fetch/fetch_transfer.h"
#include "platform/http/http_service.h"

namespace gp {
namespace http {

HttpService::HttpService(Engine&) {}
HttpService::~HttpService() = default;
void HttpService::OnPhase(FramePhase) {}
void HttpService::Poll() {}
void HttpService::WaitForActivity(int) {}
// The browser keeps the count of its fetches to itself.
std::size_t HttpService::runningRequests() const {
  return 0;
}

}  // namespace http

void SetWebRequestTimeouts(Engine& engine, long connectTimeoutMs, long totalTimeoutMs) {
  auto& service = engine.Service<http::HttpService>();
  service.connectTimeoutMs = connectTimeoutMs;
  service.totalTimeoutMs = totalTimeoutMs;
}

bool IsWebAddress(std::string_view address) {
  for (const char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  const auto colon = address.find("://");
  if (colon == std::string_view::npos) return false;
  std::string scheme(address.substr(0, colon));
  for (char& c : scheme)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = address.substr(colon + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::string_view host = authority.substr(authority.rfind('@') + 1);
  return !host.empty() && host.front() != ':';
}

}  // namespace gp
