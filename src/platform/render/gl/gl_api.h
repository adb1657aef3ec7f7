#pragma once
// The GL entry points: libepoxy's loader on the desktop, WebGL 2 through emscripten's
// GLES 3.0 headers in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace gp::gl {

// True for a desktop GL context, false for OpenGL ES (and WebGL 2).
inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

}  // namespace gp::gl
