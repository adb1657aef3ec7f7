/*
 * Draws one fixed board with plain OpenGL calls. The constructor collects the scene once, sorts
 * its items into lit, surface and marker geometry, lays out the labels, and uploads each group as
 * a static mesh. DrawFrame then reads only that stored state: opaque meshes first, blended ones
 * after, with the stick's matrix as the one thing that depends on its argument. Later changes in
 * the scene or its camera do not reach the frames.
 */
#include "reference_renderer.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl/egl_headless_context.h"
#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/gl_handles.h"
#include "platform/render/gl/glyph_atlas.h"
#include "platform/render/gl/gpu_texture_cache.h"
#include "platform/render/scene_collector.h"

namespace gp::bench {
namespace {

// The normal goes through the plain model matrix, with no inverse transpose. That holds for the
// identity used by the merged mesh, and for the stick's uneven scale as long as normals lie along
// its axes; the fragment shader restores their length.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_color;
uniform mat4 u_viewProjection;
uniform mat4 u_model;
out vec3 v_normal;
out vec3 v_color;
void main() {
  v_normal = mat3(u_model) * a_normal;
  v_color = a_color;
  gl_Position = u_viewProjection * (u_model * vec4(a_position, 1.0));
}
)";

// u_light is the direction the light travels, hence the minus sign. With an ambient share of 0.4,
// a face turned away keeps 0.4 of its colour, one at a diffuse of 0.5 gets 0.4 + 0.6 * 0.5 = 0.7,
// and one facing the light gets all of it.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 v_normal;
in vec3 v_color;
uniform vec3 u_light;
uniform float u_ambient;
layout(location = 0) out vec4 o_color;
void main() {
  float diffuse = max(dot(normalize(v_normal), -u_light), 0.0);
  o_color = vec4(v_color * (u_ambient + (1.0 - u_ambient) * diffuse), 1.0);
}
)";

constexpr const char* kTexturedVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
uniform mat4 u_modelViewProjection;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = u_modelViewProjection * vec4(a_position, 1.0);
}
)";

constexpr const char* kTexturedFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_tint;
layout(location = 0) out vec4 o_color;
void main() { o_color = u_tint * texture(u_texture, v_uv); }
)";

// Needs a current GL context. GL reports a bad shader only through the status query, so the check
// turns it into an exception here instead of a blank picture later.
gl::Shader Compile(GLenum stage, const char* source) {
  gl::Shader shader(glCreateShader(stage));
  glShaderSource(shader.Get(), 1, &source, nullptr);
  glCompileShader(shader.Get());
  GLint ok = 0;
  glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
  if (!ok) throw std::runtime_error("reference renderer: a shader does not compile");
  return shader;
}

gl::Program Link(const char* vertex, const char* fragment) {
  const gl::Shader vs = Compile(GL_VERTEX_SHADER, vertex);
  const gl::Shader fs = Compile(GL_FRAGMENT_SHADER, fragment);
  gl::Program program(glCreateProgram());
  glAttachShader(program.Get(), vs.Get());
  glAttachShader(program.Get(), fs.Get());
  glLinkProgram(program.Get());
  GLint ok = 0;
  glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
  if (!ok) throw std::runtime_error("reference renderer: a program does not link");
  return program;
}

// A static mesh in GL buffers: interleaved floats, `layout` floats per attribute.
struct GlMesh {
  gl::VertexArray vertexArray = gl::MakeVertexArray();
  gl::Buffer vertices = gl::MakeBuffer();
  gl::Buffer indices = gl::MakeBuffer();
  GLsizei indexCount = 0;

  void Upload(const std::vector<float>& data, const std::vector<std::uint32_t>& index,
              std::initializer_list<int> layout) {
    // The vertex array comes first because it records the index buffer binding and the attribute
    // pointers made below; Draw can then bind it alone.
    glBindVertexArray(vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(index.size() * sizeof(std::uint32_t)), index.data(),
                 GL_STATIC_DRAW);
    int stride = 0;
    for (int n : layout)
      stride += n;
    int offset = 0;
    GLuint location = 0;
    // Attributes take locations 0, 1, 2 in list order, which must match the layout numbers in the
    // shaders. For {3, 2} the stride is 5 floats or 20 bytes, and the second attribute starts at
    // byte 12.
    for (int n : layout) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location++, n, GL_FLOAT, GL_FALSE,
                            static_cast<GLsizei>(stride * sizeof(float)),
                            reinterpret_cast<const void*>(offset * sizeof(float)));
      offset += n;
    }
    indexCount = static_cast<GLsizei>(index.size());
  }
  void Draw() const {
    glBindVertexArray(vertexArray.Get());
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
  }
};

// Appends `mesh` under `model` as position + normal + colour (lit) vertices.
void AppendLit(const Mesh& mesh, const Mat4& model, const Color& colour, std::vector<float>& data,
               std::vector<std::uint32_t>& index) {
  // Nine floats make one vertex, so this is the number of vertices already merged. With 24 of them
  // (216 floats), the mesh's index 3 becomes 27. The array must hold nothing but vertices of this
  // layout.
  const auto base = static_cast<std::uint32_t>(data.size() / 9);
  // The inverse transpose keeps normals perpendicular to their faces under uneven scaling. The
  // model matrix must be invertible.
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
  for (std::size_t v = 0; v < mesh.Positions().size(); ++v) {
    const Vec3 p = Vec3(model * Vec4(mesh.Positions()[v], 1));
    const Vec3 n = glm::normalize(normals * mesh.Normals()[v]);
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, colour.r, colour.g, colour.b});
  }
  for (std::uint32_t i : mesh.Indices())
    index.push_back(base + i);
}

// Appends `mesh` under `model` as position + texture coordinate vertices.
void AppendTextured(const Mesh& mesh, const Mat4& model, std::vector<float>& data,
                    std::vector<std::uint32_t>& index) {
  // Same merging as in AppendLit, but with five floats per vertex.
  const auto base = static_cast<std::uint32_t>(data.size() / 5);
  for (std::size_t v = 0; v < mesh.Positions().size(); ++v) {
    const Vec3 p = Vec3(model * Vec4(mesh.Positions()[v], 1));
    const Vec2 uv = mesh.Uvs()[v];
    data.insert(data.end(), {p.x, p.y, p.z, uv.x, uv.y});
  }
  for (std::uint32_t i : mesh.Indices())
    index.push_back(base + i);
}

gl::Texture TextureOf(const TextureRef& picture) {
  gl::Texture texture = gl::MakeTexture();
  gl::UploadRgba(texture.Get(), picture.width, picture.height, picture.rgba, false, 1000,
                 picture.pointFilter);
  return texture;
}

}  // namespace

struct ReferenceRenderer::State {
  // Must stay the first member: the initialisers below make GL calls and need the context, and
  // members are destroyed in reverse order, so the GL objects go before it does.
  EglHeadlessContext context;
  Framebuffer target{kWidth, kHeight};
  gl::Program lit = Link(kLitVertex, kLitFragment);
  gl::Program textured = Link(kTexturedVertex, kTexturedFragment);
  GlyphAtlas glyphs;
  CameraView view;

  GlMesh litMesh;  // the plane and any block cubes, merged
  GlMesh stickMesh;
  Mat4 stickLocal{1.0f};
  GlMesh surfaceMesh;
  Mat4 surfaceModel{1.0f};
  gl::Texture surfaceTexture;
  GlMesh markerMesh;
  // One tint serves the whole marker mesh, since it is drawn in a single call; the last
  // transparent item sets it.
  Color markerTint;
  gl::Texture markerTexture;
  GlMesh labelMesh;
  Color labelTint;
  gl::Texture labelTexture;
  int drawCalls = 0;
  int triangles = 0;
};

ReferenceRenderer::ReferenceRenderer(BoardScene& scene) : state_(std::make_unique<State>()) {
  State& s = *state_;
  // What the camera sees, the stick left out (it is drawn on its own, moving).
  scene.stick->SetActive(false);
  // Collected while the stick is inactive, so that it does not get baked into the static lit mesh
  // as well as being drawn by DrawFrame.
  SceneCollector collector;
  scene.engine->VisitLiveComponents([&](Component& c) { collector.Add(c); });
  SceneDrawList list;
  collector.Collect(*scene.camera, list);
  scene.stick->SetActive(true);
  s.view = scene.camera->View();

  std::vector<float> litData, markerData;
  std::vector<std::uint32_t> litIndex, markerIndex;
  for (const DrawItem& item : list.items) {
    if (item.transparent) {
      // Markers are baked in world space to share one draw call, and so also share the texture of
      // the first one.
      AppendTextured(*item.mesh, item.model, markerData, markerIndex);
      s.markerTint = item.tint;
      if (!s.markerTexture) s.markerTexture = TextureOf(item.texture);
    } else if (!item.texture.Empty()) {
      std::vector<float> data;
      std::vector<std::uint32_t> index;
      // The surface keeps its own space and its matrix is stored for DrawFrame. There is room for
      // one such item: a further one would replace the mesh, matrix and texture.
      AppendTextured(*item.mesh, Mat4(1.0f), data, index);
      s.surfaceMesh.Upload(data, index, {3, 2});
      s.surfaceModel = item.model;
      s.surfaceTexture = TextureOf(item.texture);
    } else {
      AppendLit(*item.mesh, item.model, item.tint, litData, litIndex);
    }
  }
  s.litMesh.Upload(litData, litIndex, {3, 3, 3});
  s.markerMesh.Upload(markerData, markerIndex, {3, 2});
  {
    std::vector<float> data;
    std::vector<std::uint32_t> index;
    AppendLit(Mesh::Cube(), Mat4(1.0f), Color{0.95f, 0.7f, 0.25f, 1}, data, index);
    s.stickMesh.Upload(data, index, {3, 3, 3});
    // The scale acts first and the shift second: the point (0, 0.5, 0) becomes (0, 1.2, 0) and
    // then (0, 1.6, 0.4).
    s.stickLocal =
        glm::scale(glm::translate(Mat4(1.0f), Vec3(0, 0.4f, 0.4f)), Vec3(0.2f, 2.4f, 0.2f));
  }

  // The labels' glyphs, laid out once, texture coordinates in the final atlas size.
  std::vector<float> labelData;
  std::vector<std::uint32_t> labelIndex;
  std::vector<GlyphQuad> quads;
  for (const TextItem& text : list.Texts()) {
    quads.clear();
    s.glyphs.Layout(text.text, text.size, text.align, quads);
    s.labelTint = text.color;
    for (const GlyphQuad& g : quads) {
      const auto base = static_cast<std::uint32_t>(labelData.size() / 5);
      const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (const auto& c : corners) {
        const Vec3 p = Vec3(text.model * Vec4(g.x + c[0] * g.width, g.y + c[1] * g.height, 0, 1));
        // The texture coordinates are still in atlas pixels here; the loop after the layout turns
        // them into fractions.
        labelData.insert(labelData.end(),
                         {p.x, p.y, p.z, static_cast<float>(g.atlasX) + c[0] * g.atlasWidth,
                          static_cast<float>(g.atlasY) + c[1] * g.atlasHeight});
      }
      // Two triangles share the diagonal from corner 0 to corner 2. With base 8 the indices are 8,
      // 9, 10 and 8, 10, 11.
      labelIndex.insert(labelIndex.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  // The size is read only after the last Layout call, so all labels are divided by the same final
  // one. Pixel 64 in an atlas 256 wide becomes 0.25.
  for (std::size_t i = 0; i < labelData.size(); i += 5) {
    labelData[i + 3] /= static_cast<float>(s.glyphs.Width());
    labelData[i + 4] /= static_cast<float>(s.glyphs.Height());
  }
  s.labelMesh.Upload(labelData, labelIndex, {3, 2});
  s.labelTexture = gl::MakeTexture();
  gl::UploadRgba(s.labelTexture.Get(), s.glyphs.Width(), s.glyphs.Height(),
                 s.glyphs.Pixels().data(), false, 3);
  // Three indices make a triangle. The two cubes added are the stick and the textured surface,
  // which is counted as a cube whatever mesh it came with.
  s.triangles = static_cast<int>((litIndex.size() + markerIndex.size() + labelIndex.size()) / 3 +
                                 2 * Mesh::Cube().TriangleCount());
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
ReferenceRenderer::~ReferenceRenderer() = default;

void ReferenceRenderer::DrawFrame(float stickAngle) {
  State& s = *state_;
  s.drawCalls = 0;
  s.target.Bind();
  glViewport(0, 0, kWidth, kHeight);
  const Color& clear = s.view.clearColor;
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  // glClear obeys the depth mask, and the previous frame ended with it off. Without this line the
  // old depth values would survive and hide parts of the new frame.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so something drawn later in the same plane still shows.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  glActiveTexture(GL_TEXTURE0);
  const Mat4 viewProjection = s.view.projection * s.view.view;

  const GLuint textured = s.textured.Get();
  const GLint mvp = glGetUniformLocation(textured, "u_modelViewProjection");
  const GLint tint = glGetUniformLocation(textured, "u_tint");
  glUseProgram(textured);
  // The sampler reads texture unit 0, the unit made active above.
  glUniform1i(glGetUniformLocation(textured, "u_texture"), 0);
  glDisable(GL_CULL_FACE);
  const Mat4 surface = viewProjection * s.surfaceModel;
  glUniformMatrix4fv(mvp, 1, GL_FALSE, &surface[0][0]);
  glUniform4f(tint, 1, 1, 1, 1);
  glBindTexture(GL_TEXTURE_2D, s.surfaceTexture.Get());
  s.surfaceMesh.Draw();

  const GLuint lit = s.lit.Get();
  glUseProgram(lit);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUniformMatrix4fv(glGetUniformLocation(lit, "u_viewProjection"), 1, GL_FALSE,
                     &viewProjection[0][0]);
  const Vec3 light = glm::normalize(Vec3(0.35f, -1.0f, 0.55f));
  glUniform3f(glGetUniformLocation(lit, "u_light"), light.x, light.y, light.z);
  glUniform1f(glGetUniformLocation(lit, "u_ambient"), 0.4f);
  const GLint model = glGetUniformLocation(lit, "u_model");
  const Mat4 identity(1.0f);
  // The merged vertices are already in world space.
  glUniformMatrix4fv(model, 1, GL_FALSE, &identity[0][0]);
  s.litMesh.Draw();
  // The stick is shaped by its local matrix first and moved to its place for this angle second.
  const Mat4 stick = glm::translate(Mat4(1.0f), StickPosition(stickAngle)) * s.stickLocal;
  glUniformMatrix4fv(model, 1, GL_FALSE, &stick[0][0]);
  s.stickMesh.Draw();

  glUseProgram(textured);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that the target stays opaque: 0.5 drawn over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended meshes are still tested against the opaque depth but write none, so they cannot cut
  // holes into each other.
  glDepthMask(GL_FALSE);
  // Uniform values belong to the program, so this replaces the surface's matrix. Markers and
  // labels are in world space and need no model matrix.
  glUniformMatrix4fv(mvp, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform4f(tint, s.markerTint.r, s.markerTint.g, s.markerTint.b, s.markerTint.a);
  glBindTexture(GL_TEXTURE_2D, s.markerTexture.Get());
  s.markerMesh.Draw();
  glUniform4f(tint, s.labelTint.r, s.labelTint.g, s.labelTint.b, s.labelTint.a);
  glBindTexture(GL_TEXTURE_2D, s.labelTexture.Get());
  s.labelMesh.Draw();
  // Counted by hand: surface, lit mesh, stick, markers, labels. It has to change with the Draw
  // calls above.
  s.drawCalls = 5;
  glFinish();
}

// Zero until the first DrawFrame.
int ReferenceRenderer::DrawCalls() const {
  return state_->drawCalls;
}
int ReferenceRenderer::Triangles() const {
  return state_->triangles;
}

}  // namespace gp::bench
