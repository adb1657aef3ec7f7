#pragma once
// Opening an address with the system (browser, store app, mail client) through SDL, which
// hands the address to the platform's opener as one argument: no shell ever parses it.
#include <string>
#include <string_view>

namespace gp {

// An address we hand over: not empty, free of control characters (C0, DEL and the UTF-8
// encoded C1 range) and starting with a scheme ("https:", "market:", ...). When it is not,
// *why (if given) says what is wrong.
bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

// Opens the address; false, after one error line in the log, when it is refused or the
// system cannot open it.
bool SdlOpenUrl(const std::string& url);

}  // namespace gp
