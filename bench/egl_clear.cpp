// The floor of a headless start-up: a program that opens Mesa's EGL surfaceless display,
// makes an OpenGL 3.3 core context current, clears one frame of the game's screen size
// (an RGBA8 colour and a depth-stencil target of 1080 x 1920) and waits for the GL to
// finish it. It uses the same GL loader as the game and nothing else of it, so timing
// this process against the game's start-up shows what the game adds.
//
//   egl_clear [WIDTH HEIGHT]
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int Fail(const char* step) {
  std::fprintf(stderr, "egl_clear: %s failed (EGL error 0x%04X)\n", step,
               static_cast<unsigned>(eglGetError()));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1080, height = 1920;
  if (argc == 3) {
    width = std::atoi(argv[1]);
    height = std::atoi(argv[2]);
  }
  if (width < 1 || height < 1 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "usage: egl_clear [WIDTH HEIGHT] (1 to 8192 each)\n");
    return 2;
  }
  EGLDisplay display =
      eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return Fail("eglGetPlatformDisplayEXT");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return Fail("eglInitialize");
  if (!eglBindAPI(EGL_OPENGL_API)) return Fail("eglBindAPI");
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,     8, EGL_GREEN_SIZE,      8,
                                     EGL_BLUE_SIZE,    8, EGL_ALPHA_SIZE,      8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1)
    return Fail("eglChooseConfig");
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      3,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) return Fail("eglCreateContext");
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    return Fail("eglMakeCurrent");

  GLuint targets[2] = {0, 0};
  glGenRenderbuffers(2, targets);
  glBindRenderbuffer(GL_RENDERBUFFER, targets[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, targets[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targets[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            targets[1]);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "egl_clear: the framebuffer is incomplete\n");
    return 1;
  }
  glViewport(0, 0, width, height);
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFinish();
  std::uint8_t pixel[4] = {0, 0, 0, 0};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  const bool cleared = pixel[2] > pixel[0];

  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(2, targets);
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, context);
  eglTerminate(display);
  if (!cleared) {
    std::fprintf(stderr, "egl_clear: the frame did not take the clear colour\n");
    return 1;
  }
  return 0;
}
