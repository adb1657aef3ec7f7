/*
 * Screens an address by its form alone, then hands it to SDL; any well-formed scheme passes. The
 * first failed check supplies the reason that is logged.
 */
#include "platform/core/sdl/sdl_open_url.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace gp {
namespace {

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool HasControlCharacter(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    // Where plain char is signed, bytes from 0x80 up would be negative and count as below 0x20,
    // refusing all non-ASCII text.
    const auto c = static_cast<unsigned char>(url[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080..U+009F are encoded as C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < url.size()) {
      const auto next = static_cast<unsigned char>(url[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
bool HasScheme(std::string_view url) {
  if (url.empty() || !IsAlpha(url[0])) return false;
  for (std::size_t i = 1; i < url.size(); ++i) {
    const char c = url[i];
    if (c == ':') return true;
    // "example.com/a:b" fails at the slash, before its colon; "localhost:80" passes, with
    // "localhost" as the scheme.
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

}  // namespace

bool IsOpenableUrl(std::string_view url, std::string* why) {
  std::string reason;
  if (url.empty()) {
    reason = "the address is empty";
  } else if (HasControlCharacter(url)) {
    reason = "the address contains a control character";
  } else if (!HasScheme(url)) {
    // Quoted only here, after the control character check, so the address cannot break the log
    // line.
    reason = "the address has no scheme: " + std::string(url);
  }
  // Also written on success, which clears old text.
  if (why) *why = reason;
  return reason.empty();
}

bool SdlOpenUrl(const std::string& url) {
  std::string why;
  if (!IsOpenableUrl(url, &why)) {
    Log::Error("Open URL refused: " + why);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error("Open URL failed for " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace gp
