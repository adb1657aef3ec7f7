#pragma once
// OpenAL Soft and the ALSA library under it print their own diagnostics on stderr, a dozen
// lines each time a device is looked for on a machine with no sound card. Our own log says
// in one line which output was opened and why, so those lines are kept off the console:
// OpenAL Soft's by its log level, ALSA's by a silent error handler while a device is opened.
// A user who sets ALSOFT_LOGLEVEL gets both libraries' lines back.

#include <memory>

namespace gp::openal {

// Sets ALSOFT_LOGLEVEL to 0 unless the user set it. OpenAL Soft reads it once, at its first
// device call, so this runs before any.
void QuietOpenAlLog();

// While it lives, ALSA's library lines are dropped (when OpenAL Soft is quiet too). ALSA is
// reached by name at run time, not linked: without it there is no ALSA output to hush.
class QuietAlsa {
 public:
  QuietAlsa();
  ~QuietAlsa();
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

  // Whether ALSA was found and its lines are being dropped.
  bool Active() const { return library_ != nullptr; }

 private:
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetErrorHandler = int (*)(ErrorHandler);
  struct LibraryCloser {
    void operator()(void* library) const;
  };

  std::unique_ptr<void, LibraryCloser> library_;
  SetErrorHandler setHandler_ = nullptr;
  ErrorHandler previous_ = nullptr;
};

}  // namespace gp::openal
