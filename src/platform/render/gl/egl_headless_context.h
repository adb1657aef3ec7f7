#pragma once
// A GL context without any window or display server: Mesa's EGL "surfaceless"
// platform, made current on the calling thread with no surface. Draw into a
// Framebuffer. Used for CI, tests and screenshots.
#include <string>

namespace gp {

enum class GlApi {
  DesktopCore33,  // OpenGL 3.3 core profile (what the desktop game uses)
  Es30,           // OpenGL ES 3.0 (what phones offer; tests check the shaders on it)
};

class EglHeadlessContext {
 public:
  // Creates the context and makes it current. Throws std::runtime_error naming the
  // step that failed and the EGL error when the machine offers no such context.
  explicit EglHeadlessContext(GlApi api = GlApi::DesktopCore33);
  // Releases and destroys the context. Every GL object made with it must be gone.
  ~EglHeadlessContext();
  EglHeadlessContext(const EglHeadlessContext&) = delete;
  EglHeadlessContext& operator=(const EglHeadlessContext&) = delete;

  // Makes this context current on the calling thread (again).
  void MakeCurrent();
  GlApi Api() const { return api_; }
  // GL_VERSION and GL_RENDERER, e.g. "4.5 (Core Profile) Mesa 22.3.6 / llvmpipe ...".
  std::string Description() const;

 private:
  GlApi api_;
  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  bool terminateDisplay_ = false;
};

}  // namespace gp
