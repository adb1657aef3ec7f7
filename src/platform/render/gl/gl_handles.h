/*
 * Wraps GL names in one move-only template whose deleter type picks the matching glDelete call and
 * also makes, say, a buffer handle and a texture handle different types. A Make function asks the
 * GL for a name and hands it straight to a handle, which then owns it; a move passes the name on
 * and leaves 0 behind. Id 0 means that nothing is owned.
 */
#pragma once
// Owning handles of GL objects: each deletes its object when it goes, and moves but
// does not copy. The GL context must be current whenever one is made or destroyed.
#include "platform/render/gl/gl_api.h"

#include <utility>

namespace gp::gl {

template <typename Deleter>
class Handle {
 public:
  Handle() = default;
  // Takes ownership of the id, so nobody else may delete it or give it to a second handle.
  explicit Handle(GLuint id) : id_(id) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  Handle& operator=(Handle&& other) noexcept {
    // Without this test a self-move would delete the object and leave the handle empty.
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  GLuint Get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    // Empty and moved-from handles make no GL call here, and a second Reset() does nothing.
    if (id_ != 0) Deleter{}(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

struct BufferDeleter {
  void operator()(GLuint id) const { glDeleteBuffers(1, &id); }
};
struct VertexArrayDeleter {
  void operator()(GLuint id) const { glDeleteVertexArrays(1, &id); }
};
struct TextureDeleter {
  void operator()(GLuint id) const { glDeleteTextures(1, &id); }
};
struct RenderbufferDeleter {
  void operator()(GLuint id) const { glDeleteRenderbuffers(1, &id); }
};
struct FramebufferDeleter {
  void operator()(GLuint id) const { glDeleteFramebuffers(1, &id); }
};
struct ShaderDeleter {
  void operator()(GLuint id) const { glDeleteShader(id); }
};
struct ProgramDeleter {
  void operator()(GLuint id) const { glDeleteProgram(id); }
};

using Buffer = Handle<BufferDeleter>;
using VertexArray = Handle<VertexArrayDeleter>;
using Texture = Handle<TextureDeleter>;
using Renderbuffer = Handle<RenderbufferDeleter>;
using FramebufferObject = Handle<FramebufferDeleter>;
using Shader = Handle<ShaderDeleter>;
using Program = Handle<ProgramDeleter>;

// glGenBuffers only reserves a name; the buffer itself comes into being when the name is first
// bound.
inline Buffer MakeBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return Buffer(id);
}
inline VertexArray MakeVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return VertexArray(id);
}
inline Texture MakeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return Texture(id);
}
inline Renderbuffer MakeRenderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return Renderbuffer(id);
}
inline FramebufferObject MakeFramebufferObject() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return FramebufferObject(id);
}

}  // namespace gp::gl
