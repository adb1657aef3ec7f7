#pragma once
// libcurl, opened when the first web request or address needs it rather than with the
// program: it brings some twenty more libraries (TLS, Kerberos, LDAP, SSH, ...) whose
// loading and relocation cost about 7 ms of CPU at every start, and most starts make no
// request before their first frames.
#include <curl/curl.h>

#include <string>

namespace gp::http {

// The entry points of libcurl that the web layer calls.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_global_cleanup) global_cleanup = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_cleanup) url_cleanup = nullptr;
  decltype(&::curl_url_set) url_set = nullptr;
  decltype(&::curl_url_get) url_get = nullptr;
  decltype(&::curl_free) free = nullptr;
};

// libcurl, opened by the first call and kept for the process's life; nullptr when it
// cannot be opened or lacks an entry point (the reason is logged once, and kept in
// *error when given).
const CurlLibrary* Curl(std::string* error = nullptr);

// Whether libcurl has been opened in this process.
bool CurlIsOpen();

}  // namespace gp::http
