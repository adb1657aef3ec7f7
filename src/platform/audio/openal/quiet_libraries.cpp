#include "platform/audio/openal/quiet_libraries.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#define GEMPAINT_HAS_ALSA 1
#endif

namespace gp::openal {
namespace {

constexpr const char* kLogLevelVariable = "ALSOFT_LOGLEVEL";

#ifdef GEMPAINT_HAS_ALSA
bool OpenAlIsQuiet() {
  const char* level = std::getenv(kLogLevelVariable);
  return level && std::strcmp(level, "0") == 0;
}

void DropAlsaLine(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

void QuietOpenAlLog() {
  setenv(kLogLevelVariable, "0", /*overwrite=*/0);
}

void QuietAlsa::LibraryCloser::operator()([[maybe_unused]] void* library) const {
#ifdef GEMPAINT_HAS_ALSA
  dlclose(library);
#endif
}

QuietAlsa::QuietAlsa() {
#ifdef GEMPAINT_HAS_ALSA
  if (!OpenAlIsQuiet()) return;
  // The same library OpenAL Soft opens for its ALSA backend, so the handler is the one it
  // meets; this handle keeps it loaded while the handler is ours.
  library_.reset(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL));
  if (!library_) return;
  setHandler_ =
      reinterpret_cast<SetErrorHandler>(dlsym(library_.get(), "snd_lib_error_set_handler"));
  if (!setHandler_) {
    library_.reset();
    return;
  }
  if (auto* current = static_cast<ErrorHandler*>(dlsym(library_.get(), "snd_lib_error")))
    previous_ = *current;
  setHandler_(&DropAlsaLine);
#endif
}

QuietAlsa::~QuietAlsa() {
  // ALSA's own default handler is what a null handler sets back.
  if (setHandler_ && library_) setHandler_(previous_);
}

}  // namespace gp::openal
