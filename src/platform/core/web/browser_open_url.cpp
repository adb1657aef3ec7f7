/*
 * Opens an address in a new browser tab. It must pass IsOpenableUrl, then BrowserAddress rewrites
 * store links and gives an empty string for schemes other than http and https. Either refusal logs
 * an error and returns false before the script is called.
 */
#include "platform/core/web/browser_open_url.h"

#include <emscripten.h>

#include "platform/core/log.h"
#include "platform/core/sdl/sdl_open_url.h"

// clang-format off
EM_JS(void, gp_open_tab, (const char* address), {
  window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
});
// clang-format on

namespace gp {

std::string BrowserAddress(std::string_view url) {
  constexpr std::string_view kStoreLink = "market://details?id=";
  constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";
  if (url.starts_with(kStoreLink))
    return std::string(kStorePage) + std::string(url.substr(kStoreLink.size()));
  if (url.starts_with("https://") || url.starts_with("http://")) return std::string(url);
  return "";
}

bool BrowserOpenUrl(const std::string& url) {
  std::string why;
  if (!IsOpenableUrl(url, &why)) {
    Log::Error("Open URL refused: " + why);
    return false;
  }
  const std::string address = BrowserAddress(url);
  if (address.empty()) {
    Log::Error("Open URL refused: a browser tab opens only http, https and store addresses: " +
               url);
    return false;
  }
  gp_open_tab(address.c_str());
  // The script call returns nothing, so true means the tab was requested, not that the browser
  // showed it.
  return true;
}

}  // namespace gp
