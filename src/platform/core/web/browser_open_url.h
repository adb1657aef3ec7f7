#pragma once
// Opening an address from the browser build: a new tab of the browser, which gets no handle
// on the game's page (it cannot navigate the game away).
#include <string>
#include <string_view>

namespace gp {

// The address a browser can open for `url`: an Android store link
// ("market://details?id=<package>") becomes the store's web page of that package; http and
// https addresses stay as they are. Any other scheme gives "" (a browser tab cannot open it,
// and a "javascript:" address must never reach one).
std::string BrowserAddress(std::string_view url);

// Opens the address in a new tab; false, after one error line in the log, when it is
// refused.
bool BrowserOpenUrl(const std::string& url);

}  // namespace gp
