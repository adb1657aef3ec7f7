#pragma once
// A headless GL context, an offscreen framebuffer and a renderer for each test, and
// helpers to read the drawn pixels. Without a headless GL the tests fail (they
// never skip): CI must have Mesa's EGL.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/gl/egl_headless_context.h"
#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/gl_renderer.h"

namespace gp::testing {

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;

  int Brightness() const { return r + g + b; }
  bool Near(const Pixel& other, int tolerance = 2) const {
    return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
           std::abs(b - other.b) <= tolerance && std::abs(a - other.a) <= tolerance;
  }
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// The colour a GL stores for a Color.
inline Pixel ToPixel(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Read-back pixels, row 0 at the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Pixel At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  Pixel Centre() const { return At(width / 2, height / 2); }
  int Count(const std::function<bool(const Pixel&)>& test) const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        n += test(At(x, y)) ? 1 : 0;
    }
    return n;
  }
  int CountNot(const Pixel& background) const {
    return Count([&](const Pixel& p) { return !p.Near(background); });
  }
};

// A camera at (0, 0, -10) looking along +Z, orthographic with the given size.
inline CameraView OrthoCamera(float size, float aspect, Color clear = Color::Black()) {
  CameraView camera;
  camera.view = ViewFromPose(Vec3(0, 0, -10), Quat(1, 0, 0, 0));
  camera.projection = OrthographicLH(size, aspect, 0.1f, 100.0f);
  camera.clearColor = clear;
  return camera;
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 128;

  void SetUp() override { Open(kSize, kSize); }

  void Open(int width, int height, GlApi api = GlApi::DesktopCore33,
            GlRendererOptions options = {}) {
    renderer_.reset();
    framebuffer_.reset();
    context_.reset();
    try {
      context_.emplace(api);
    } catch (const std::exception& e) {
      FAIL() << "render tests need a headless GL context (Mesa EGL surfaceless): " << e.what();
    }
    framebuffer_.emplace(width, height);
    framebuffer_->Bind();
    renderer_.emplace(std::move(options));
  }

  // A new renderer on the same context and framebuffer.
  void NewRenderer(GlRendererOptions options = {}) {
    renderer_.reset();
    renderer_.emplace(std::move(options));
  }

  int Width() const { return framebuffer_->Width(); }
  int Height() const { return framebuffer_->Height(); }
  float Aspect() const { return static_cast<float>(Width()) / static_cast<float>(Height()); }
  CameraView Camera(float size, Color clear = Color::Black()) const {
    return OrthoCamera(size, Aspect(), clear);
  }

  Image Render(const CameraView& camera, std::span<const DrawItem> items,
               std::span<const TextItem> texts = {}) {
    framebuffer_->Bind();
    renderer_->Draw(camera, items, texts, Width(), Height());
    return Image{Width(), Height(), framebuffer_->ReadPixels()};
  }

  GlRenderer& Renderer() { return *renderer_; }

 private:
  // Declared in the order they are made, so they go in the reverse order.
  std::optional<EglHeadlessContext> context_;
  std::optional<Framebuffer> framebuffer_;
  std::optional<GlRenderer> renderer_;
};

// A model matrix: translate, then rotate (Euler degrees), then scale.
inline Mat4 Pose(Vec3 position, Vec3 eulerDegrees = Vec3(0), Vec3 scale = Vec3(1)) {
  Mat4 m = glm::translate(Mat4(1.0f), position);
  m *= glm::mat4_cast(EulerToQuat(eulerDegrees));
  return glm::scale(m, scale);
}

}  // namespace gp::testing
