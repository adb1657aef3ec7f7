/*
 * Opens a GL or GL ES context that needs no window. The constructor runs a fixed chain: check the
 * client extensions, get and initialize the display, bind the API, choose a config, create the
 * context and make it current; a step that fails throws. MakeCurrent binds the context again
 * later, and the destructor unbinds and destroys it. The display may be shared with other contexts
 * in the process, so terminateDisplay_ decides whether this object may end its use of it.
 */
#include "platform/render/gl/egl_headless_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace gp {
namespace {

std::string EglErrorName(EGLint error) {
  switch (error) {
    case EGL_SUCCESS:
      return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED:
      return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS:
      return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC:
      return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
      return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
      return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
      return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE:
      return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY:
      return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
      return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP:
      return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW:
      return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER:
      return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE:
      return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST:
      return "EGL_CONTEXT_LOST";
    default: {
      char text[32];
      // Codes outside the list are shown in hex; the text needs at most 21 bytes with its
      // terminator, within the 32 reserved.
      std::snprintf(text, sizeof text, "EGL error 0x%04X", static_cast<unsigned>(error));
      return text;
    }
  }
}

// Being noreturn, it lets the code after a failed check count on the step having succeeded.
[[noreturn]] void Fail(const std::string& step) {
  throw std::runtime_error("EGL headless context: " + step + " failed (" +
                           EglErrorName(eglGetError()) +
                           "); a headless GL context needs Mesa's EGL with the surfaceless "
                           "platform (packages libegl1, libegl-mesa0, libgl1-mesa-dri)");
}

}  // namespace

EglHeadlessContext::EglHeadlessContext(GlApi api) : api_(api) {
  // Asked with EGL_NO_DISPLAY because these are client extensions, known before any display
  // exists. The second one provides eglGetPlatformDisplayEXT, called below.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") ||
      !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
    throw std::runtime_error(
        "EGL headless context: this EGL has no surfaceless platform "
        "(EGL_MESA_platform_surfaceless); install Mesa's EGL (libegl-mesa0, libgl1-mesa-dri)");
  }
  // The display is shared by every context of the process: terminate it only when
  // EGL counts its references, otherwise another live context would lose it.
  terminateDisplay_ = epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_KHR_display_reference");
  // Passed only when the extension is present, since EGL rejects attributes it does not know. With
  // tracking on, each eglInitialize adds a reference and each eglTerminate drops one, so the
  // display lasts until its last user leaves.
  const EGLint trackReferences[] = {EGL_TRACK_REFERENCES_KHR, EGL_TRUE, EGL_NONE};
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                                terminateDisplay_ ? trackReferences : nullptr);
  if (display == EGL_NO_DISPLAY) Fail("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) Fail("eglInitialize");
  display_ = display;

  // The destructor does not run when a constructor throws, so each failure after eglInitialize has
  // to give back the display reference here.
  auto cleanUp = [&] {
    if (terminateDisplay_) eglTerminate(display);
  };
  // Without this extension, making a context current with EGL_NO_SURFACE is an error, so the check
  // comes before any context is made.
  if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context")) {
    cleanUp();
    throw std::runtime_error(
        "EGL headless context: the display cannot make a context current without a surface "
        "(EGL_KHR_surfaceless_context missing)");
  }

  const bool es = api == GlApi::Es30;
  // eglCreateContext makes a context for the API bound on this thread, so this must come first.
  if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
    cleanUp();
    Fail(es ? "eglBindAPI(EGL_OPENGL_ES_API)" : "eglBindAPI(EGL_OPENGL_API)");
  }
  // The surface type is set to 0 because its default asks for window support, which a surfaceless
  // setup need not offer. The colour sizes are minimums, not exact values.
  const EGLint configAttributes[] = {
      EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
      EGL_RED_SIZE,     8, EGL_GREEN_SIZE,      8,
      EGL_BLUE_SIZE,    8, EGL_ALPHA_SIZE,      8,
      EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  // eglChooseConfig also succeeds when nothing matches, reporting zero configs, so the count is
  // checked as well.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
    cleanUp();
    Fail(es ? "eglChooseConfig (OpenGL ES 3, RGBA8)" : "eglChooseConfig (OpenGL, RGBA8)");
  }
  // The version is a lower bound: the driver may return a later compatible one, so Description can
  // show 4.5 for a 3.3 request.
  const EGLint desktopAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      3,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                 EGL_NONE};
  EGLContext context =
      eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttributes : desktopAttributes);
  if (context == EGL_NO_CONTEXT) {
    cleanUp();
    Fail(es ? "eglCreateContext (OpenGL ES 3.0)" : "eglCreateContext (OpenGL 3.3 core)");
  }
  context_ = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    // The context exists by now, so it is destroyed before the display reference is dropped.
    eglDestroyContext(display, context);
    cleanUp();
    Fail("eglMakeCurrent without a surface");
  }
}

EglHeadlessContext::~EglHeadlessContext() {
  auto display = static_cast<EGLDisplay>(display_);
  auto context = static_cast<EGLContext>(context_);
  // Unbinds only its own context, so another one current on this thread stays in use. EGL puts off
  // destroying a context that is still current, hence the unbinding first.
  if (eglGetCurrentContext() == context) {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  eglDestroyContext(display, context);
  // Without reference counting the display stays initialized for the other contexts of the
  // process.
  if (terminateDisplay_) eglTerminate(display);
}

void EglHeadlessContext::MakeCurrent() {
  // A context can be current on one thread at a time: this fails while another thread still has
  // it.
  if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                      static_cast<EGLContext>(context_))) {
    Fail("eglMakeCurrent without a surface");
  }
}

std::string EglHeadlessContext::Description() const {
  auto text = [](GLenum name) {
    // glGetString returns null on an error, and a std::string must not be built from null. The
    // context has to be current for a meaningful answer.
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return value ? std::string(value) : std::string("?");
  };
  return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

}  // namespace gp
