#pragma once
// Building web addresses from parts.
#include <string>
#include <string_view>

namespace gp {

// Percent-encodes a query value (or a path segment): the unreserved characters A-Z a-z 0-9
// '-' '.' '_' '~' stay, every other byte (UTF-8 bytes included) becomes %XX with upper-case
// hex digits, so a space is "%20" and '&', '=', '#', '+' cannot end or split the value.
std::string UrlEncodeComponent(std::string_view value);

// base (without a trailing '/'), then path, then "?key=value" with both key and value encoded.
// "https://host/", "/store/apps/details", "id", "a b" -> "https://host/store/apps/details?id=a%20b"
std::string UrlWithQuery(std::string_view base, std::string_view path, std::string_view key,
                         std::string_view value);

}  // namespace gp
