/*
 * Loads libcurl at run time and turns its exported names into a table of typed function pointers.
 * The first call to Curl runs Open, which looks up the entry points through Find; the outcome,
 * good or bad, stays in one shared record that later calls read. CurlIsOpen asks the system loader
 * instead and does not cause a load.
 */
#include "platform/http/curl_library.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/core/log.h"

namespace gp::http {

namespace {

constexpr const char* kLibraryFile = "libcurl.so.4";

struct Opened {
  CurlLibrary library;
  bool ok = false;
  std::string error;
};

template <class Function>
bool Find(void* handle, const char* name, Function& into, std::string& error) {
  // dlsym gives an untyped address and the cast takes its type from the field, so nothing checks
  // that a name and its field belong together.
  into = reinterpret_cast<Function>(dlsym(handle, name));
  if (!into && error.empty()) error = std::string(kLibraryFile) + " has no " + name;
  return into != nullptr;
}

Opened Open() {
  Opened opened;
  void* handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    opened.error = std::string("cannot open ") + kLibraryFile + ": " + (why ? why : "unknown");
    return opened;
  }
  CurlLibrary& l = opened.library;
  std::string& e = opened.error;
  // The chain stops at the first missing name and leaves the later fields null, so the table may
  // be used only when ok is true.
  opened.ok = Find(handle, "curl_global_init", l.global_init, e) &&
              Find(handle, "curl_global_cleanup", l.global_cleanup, e) &&
              Find(handle, "curl_multi_init", l.multi_init, e) &&
              Find(handle, "curl_multi_cleanup", l.multi_cleanup, e) &&
              Find(handle, "curl_multi_add_handle", l.multi_add_handle, e) &&
              Find(handle, "curl_multi_remove_handle", l.multi_remove_handle, e) &&
              Find(handle, "curl_multi_perform", l.multi_perform, e) &&
              Find(handle, "curl_multi_info_read", l.multi_info_read, e) &&
              Find(handle, "curl_multi_poll", l.multi_poll, e) &&
              Find(handle, "curl_easy_init", l.easy_init, e) &&
              Find(handle, "curl_easy_cleanup", l.easy_cleanup, e) &&
              Find(handle, "curl_easy_setopt", l.easy_setopt, e) &&
              Find(handle, "curl_easy_getinfo", l.easy_getinfo, e) &&
              Find(handle, "curl_easy_strerror", l.easy_strerror, e) &&
              Find(handle, "curl_url", l.url, e) &&
              Find(handle, "curl_url_cleanup", l.url_cleanup, e) &&
              Find(handle, "curl_url_set", l.url_set, e) &&
              Find(handle, "curl_url_get", l.url_get, e) && Find(handle, "curl_free", l.free, e);
  // The handle stays open: the library's functions are used until the process ends.
  return opened;
}

std::once_flag openOnce;
Opened opened;

}  // namespace

const CurlLibrary* Curl(std::string* error) {
  // A failure is remembered as well: later calls get the same error without another attempt to
  // load.
  std::call_once(openOnce, [] {
    opened = Open();
    if (!opened.ok) Log::Error("web requests: " + opened.error);
  });
  if (!opened.ok && error) *error = opened.error;
  return opened.ok ? &opened.library : nullptr;
}

bool CurlIsOpen() {
  // RTLD_NOLOAD gives a handle only if the library is already loaded, but that handle counts as a
  // reference, which dlclose gives back.
  void* handle = dlopen(kLibraryFile, RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

}  // namespace gp::http
