// Shader sources. They are written once for both desktop GL 3.3 core and GLES 3.0:
// only features of GLSL ES 3.00 are used (no geometry stages, no integer vertex
// inputs, no texture size queries, no derivatives, explicit float literals, highp
// declared), and the version line is chosen at run time. Tests compile them on a
// GLES 3.0 context too.
#include "platform/render/gl/shading_programs.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace gp::gl {
namespace {

// GLSL wants the version line before everything else, so a header is the first text of each stage,
// ahead of the defines.
constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default precision for floats and only mediump for ints, so
// both are declared here.
constexpr const char* kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n";

// The lines that make a ProgramForm of the sources below.
const char* FormDefines(ProgramForm form) {
  // Moved also sets UNIFORM_TINT, so it takes both its tint and its offset from uniforms.
  // PerInstance adds no line and gets the #else branches of the sources.
  switch (form) {
    case ProgramForm::SharedTint:
      return "#define UNIFORM_TINT 1\n";
    case ProgramForm::Moved:
      return "#define UNIFORM_TINT 1\n#define MOVED 1\n";
    case ProgramForm::PerInstance:
      break;
  }
  return "";
}

// The attribute locations are written out and alike in every form, so one vertex layout fits all
// the programs. In the general form a_uvRect holds an origin and a size: (0.25, 0.5, 0.5, 0.25)
// takes the corner (1, 1) to (0.75, 0.75). The normal leaves here without unit length: a scale of
// 2 along x turns (1, 1, 0) into (1, 2, 0), so the fragment stage has to normalize it.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_tint;
layout(location = 8) in vec4 a_uvRect;

uniform mat4 u_viewProjection;
#ifdef MOVED
uniform vec3 u_offset;
#endif

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
#ifndef UNIFORM_TINT
out vec4 v_tint;
#endif

void main() {
#ifdef MOVED
  // The model only moves (columns 0 to 2 are those of the identity, the texture
  // rectangle is whole): every product with its 0s and 1s is exact, so these give the
  // bits of the general form below.
  vec4 world = vec4(a_position + u_offset, 1.0);
  v_normal = a_normal;
  v_uv = a_uv;
#else
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  vec3 c0 = a_model0.xyz;
  vec3 c1 = a_model1.xyz;
  vec3 c2 = a_model2.xyz;
  // The cofactor matrix (inverse transpose times determinant) keeps normals at right
  // angles to their faces under any scale; a mirroring model flips them back out.
  vec3 n = cross(c1, c2) * a_normal.x + cross(c2, c0) * a_normal.y + cross(c0, c1) * a_normal.z;
  v_normal = dot(c0, cross(c1, c2)) < 0.0 ? -n : n;
  v_uv = a_uvRect.xy + a_uv * a_uvRect.zw;
#endif
  v_worldPosition = world.xyz;
#ifndef UNIFORM_TINT
  v_tint = a_tint;
#endif
  gl_Position = u_viewProjection * world;
}
)";

// Goes before each shading body, which supplies main(). TINT hides whether the colour comes from a
// uniform or from the vertex stage, so the bodies serve every form. The light direction points the
// way the light travels, hence the minus sign in Diffuse. In Finish, u_forceOpaque at 1 gives
// alpha 1 and at 0 keeps the alpha passed in.
constexpr const char* kFragmentCommon = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
#ifdef UNIFORM_TINT
uniform vec4 u_tint;
#define TINT u_tint
#else
in vec4 v_tint;
#define TINT v_tint
#endif

uniform sampler2D u_texture;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform float u_ambient;
uniform vec3 u_eyePosition;
uniform vec3 u_viewForward;
uniform float u_orthographic;
uniform float u_forceOpaque;

layout(location = 0) out vec4 o_color;

vec4 Albedo() { return TINT * texture(u_texture, v_uv); }

vec4 Finish(vec3 rgb, float alpha) {
  return vec4(clamp(rgb, 0.0, 1.0), mix(alpha, 1.0, u_forceOpaque));
}

float Diffuse(vec3 n) { return max(dot(n, -u_lightDirection), 0.0); }
)";

constexpr const char* kUnlitSource = R"(
void main() {
  vec4 albedo = Albedo();
  o_color = Finish(albedo.rgb, albedo.a);
}
)";

// Ambient is the floor and the light fills the rest up to 1. With u_ambient 0.3 and white light, a
// face turned away gets 0.3, one with Diffuse 0.5 gets 0.65, and one facing the light gets 1.
constexpr const char* kLitSource = R"(
void main() {
  vec4 albedo = Albedo();
  vec3 n = normalize(v_normal);
  vec3 light = vec3(u_ambient) + (1.0 - u_ambient) * Diffuse(n) * u_lightColor;
  o_color = Finish(albedo.rgb * light, albedo.a);
}
)";

// `facet` lies between 0 and 1, so it scales the body colour by 0.8 to 1.25. It comes from the
// normal, so the vertices of a facet must share one normal or the number varies across the face.
// The high powers keep highlights narrow: a sine of 0.9 to the 24th is only about 0.08. `rim` is 0
// on a face seen straight on and grows to 1 at grazing angles. The sum can pass 1, and Finish
// clamps it.
constexpr const char* kGemSource = R"(
void main() {
  vec4 albedo = Albedo();
  vec3 n = normalize(v_normal);
  vec3 toEye = u_orthographic > 0.5 ? -u_viewForward : normalize(u_eyePosition - v_worldPosition);
  vec3 toLight = -u_lightDirection;
  // A steady number per facet (from its normal): facets differ in brightness and
  // flash at different angles.
  float facet = fract(sin(dot(n, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
  float diffuse = Diffuse(n);
  vec3 body = albedo.rgb * (u_ambient + (1.0 - u_ambient) * diffuse) * (0.8 + 0.45 * facet);
  float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 40.0);
  // Each facet mirrors a patch of a made-up sky with thin bright bands in it; as the
  // gem or the view turns, bands cross facets and they sparkle.
  vec3 r = reflect(-toEye, n);
  float sparkle = pow(max(sin(dot(r, vec3(7.0, 5.0, 3.0)) + facet * 6.2832), 0.0), 24.0);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
  vec3 shine = vec3(0.9 * specular + 0.6 * sparkle) * u_lightColor;
  vec3 rgb = body + shine + 0.3 * rim * mix(albedo.rgb, vec3(1.0), 0.5);
  o_color = Finish(rgb, albedo.a);
}
)";

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL's length counts the closing null and is 0 when there is no log. One zero byte is kept even
  // then, so the text returned is a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (program) {
    glGetProgramInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  }
  return text.data();
}

Shader Compile(GLenum stage, const std::vector<const char*>& parts, const char* name) {
  Shader shader(glCreateShader(stage));
  // GL joins the parts in the order given. The null in place of lengths means that each part must
  // end in a null byte.
  glShaderSource(shader.Get(), static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  glCompileShader(shader.Get());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    throw std::runtime_error(std::string("GlRenderer: the ") + name +
                             " shader did not compile: " + InfoLog(shader.Get(), false));
  }
  return shader;
}

// Unlit leaves the switch for the last return, which also catches a value that no case names.
// Without a default label, compilers can warn when a new shading has no case.
const char* FragmentBody(Shading shading) {
  switch (shading) {
    case Shading::Lit:
      return kLitSource;
    case Shading::Gem:
      return kGemSource;
    case Shading::Unlit:
      break;
  }
  return kUnlitSource;
}

const char* ShadingName(Shading shading) {
  switch (shading) {
    case Shading::Lit:
      return "lit";
    case Shading::Gem:
      return "gem";
    case Shading::Unlit:
      break;
  }
  return "unlit";
}

// These words reach the messages and, through FileName, the cache's file names. Two forms sharing
// a name would overwrite each other's kept binary.
const char* FormName(ProgramForm form) {
  switch (form) {
    case ProgramForm::SharedTint:
      return "shared tint";
    case ProgramForm::Moved:
      return "moved";
    case ProgramForm::PerInstance:
      break;
  }
  return "per instance";
}

// The texts of a program's two stages.
struct ProgramSources {
  std::vector<const char*> vertex;
  std::vector<const char*> fragment;
};

// Both stages get the same defines, so the vertex outputs and fragment inputs agree, for example
// on whether v_tint exists. The pointers lead to string constants, so the result can be copied and
// kept freely. An empty define adds nothing to the source.
ProgramSources SourcesOf(Shading shading, ProgramForm form, bool es) {
  const char* header = es ? kEsHeader : kDesktopHeader;
  const char* define = FormDefines(form);
  return {{header, define, kVertexSource},
          {header, define, kFragmentCommon, FragmentBody(shading)}};
}

std::string ProgramName(Shading shading, ProgramForm form) {
  return std::string(ShadingName(shading)) + " (" + FormName(form) + ")";
}

// "lit-shared-tint-core": a file name.
std::string FileName(Shading shading, ProgramForm form, bool es) {
  // Gem with SharedTint on ES starts as "gem-shared tint-es" and ends as "gem-shared-tint-es". The
  // ending keeps the binaries of the two GLSL dialects in separate files.
  std::string name =
      std::string(ShadingName(shading)) + "-" + FormName(form) + (es ? "-es" : "-core");
  for (char& c : name) {
    if (c == ' ') c = '-';
  }
  return name;
}

std::string GlText(GLenum name) {
  // glGetString returns null on an error, and a std::string must not be made from null.
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

Program Link(const ProgramSources& sources, const std::string& name, bool retrievable) {
  const std::string vertexName = name + " vertex";
  const std::string fragmentName = name + " fragment";
  Shader vertex = Compile(GL_VERTEX_SHADER, sources.vertex, vertexName.c_str());
  Shader fragment = Compile(GL_FRAGMENT_SHADER, sources.fragment, fragmentName.c_str());
  Program result(glCreateProgram());
  const GLuint program = result.Get();
  // The hint takes effect at the next link, so it has to be set before glLinkProgram.
  if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glAttachShader(program, vertex.Get());
  glAttachShader(program, fragment.Get());
  glLinkProgram(program);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  // A shader deleted while still attached lives on until its program lets go of it. Detaching
  // comes before the status test so that it happens on failure too.
  glDetachShader(program, vertex.Get());
  glDetachShader(program, fragment.Get());
  if (ok != GL_TRUE) {
    throw std::runtime_error("GlRenderer: the " + name +
                             " program did not link: " + InfoLog(program, true));
  }
  return result;
}

// The kept binary as a linked program, or an empty handle (the reason logged) when the
// cache holds none or it is refused.
Program LoadKept(ProgramCache& cache, const ProgramKey& key, const std::string& name) {
  std::string why;
  const std::optional<ProgramBinary> binary = cache.Find(key, &why);
  if (!binary) {
    // An empty reason means that nothing was kept, the usual case on a first run, and is not worth
    // a log line.
    if (!why.empty())
      Log::Info("GlRenderer: the kept " + name + " program is refused (" + why + "); compiling it");
    return {};
  }
  Program program(glCreateProgram());
  glProgramBinary(program.Get(), binary->format, binary->bytes.data(),
                  static_cast<GLsizei>(binary->bytes.size()));
  // A format the GL does not take is an error of the call: it is cleared here so that
  // it is not reported as one of drawing.
  while (glGetError() != GL_NO_ERROR) {
  }
  // A file that passed all the cache's checks can still be turned down by the GL, which reports it
  // as a failed link. The caller then compiles from source, so this is logged and not thrown.
  GLint ok = GL_FALSE;
  glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Info("GlRenderer: the GL refuses the kept " + name + " program; compiling it");
    return {};
  }
  return program;
}

void KeepBinary(ProgramCache& cache, const ProgramKey& key, GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  // A length of 0 means the GL offers no binary for this program. One above the limit would be
  // refused by DecodeProgramFile on the next run, so it is not kept either.
  if (length <= 0 || static_cast<std::size_t>(length) > kMaxProgramBinaryBytes) return;
  ProgramBinary binary;
  binary.bytes.resize(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
  if (written <= 0) return;
  // The GL may write fewer bytes than it announced. Cutting the buffer keeps the unused tail out
  // of the file and its checksum.
  binary.bytes.resize(static_cast<std::size_t>(written));
  binary.format = format;
  cache.Keep(key, binary);
}

}  // namespace

// Needs a current context. A driver update that changes any of these strings gets the binaries
// kept before it refused.
std::string DriverIdentity() {
  return GlText(GL_VENDOR) + "\n" + GlText(GL_RENDERER) + "\n" + GlText(GL_VERSION) + "\n" +
         GlText(GL_SHADING_LANGUAGE_VERSION);
}

bool HasProgramBinaries() {
#ifdef __EMSCRIPTEN__
  return false;  // WebGL 2 keeps no program binaries
#else
  // Epoxy gives version 3.3 as 33. Program binaries are core from desktop GL 4.1 and in GLES 3.0;
  // on an older desktop GL without the extension the query below would itself raise a GL error.
  if (epoxy_is_desktop_gl() && epoxy_gl_version() < 41 &&
      !epoxy_has_gl_extension("GL_ARB_get_program_binary"))
    return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  // A GL may have the calls and still list no format, in which case it has no binary to give or
  // take.
  return formats > 0;
#endif
}

ProgramKey ShadingProgramKey(Shading shading, ProgramForm form, bool es) {
  const ProgramSources sources = SourcesOf(shading, form, es);
  std::vector<const char*> all = sources.vertex;
  // Marks where the vertex texts end and the fragment texts begin. The header and defines are
  // hashed as well, so an edit to any part of the source changes the key.
  all.push_back("\n-- fragment --\n");
  all.insert(all.end(), sources.fragment.begin(), sources.fragment.end());
  return {FileName(shading, form, es), DriverIdentity(), HashSources(all)};
}

// Tries the cache first and compiles when it yields nothing; the fresh binary then replaces a
// missing or refused one, so the next run can load it. Throws when compiling or linking fails.
ShadingProgram BuildShadingProgram(Shading shading, ProgramForm form, bool es, ProgramCache* cache,
                                   ProgramOrigin* origin) {
  const std::string name = ProgramName(shading, form);
  // Dropping the pointer here lets the tests below stand for both "a cache was given" and "the GL
  // can use it".
  if (cache && !HasProgramBinaries()) cache = nullptr;
  ProgramKey key;
  ShadingProgram result;
  if (cache) {
    key = ShadingProgramKey(shading, form, es);
    result.program = LoadKept(*cache, key, name);
  }
  // Set before compiling, while an empty handle still tells that nothing was loaded; after Link
  // both cases would look alike.
  if (origin) *origin = result.program ? ProgramOrigin::Loaded : ProgramOrigin::Compiled;
  if (!result.program) {
    result.program = Link(SourcesOf(shading, form, es), name, cache != nullptr);
    if (cache) KeepBinary(*cache, key, result.program.Get());
  }
  const GLuint program = result.program.Get();
  // A uniform that the program does not use gives -1, which glUniform calls ignore without an
  // error. So u_offset is found only in the Moved form, u_tint is absent from PerInstance, and
  // Unlit has none of the light's. Locations may differ between programs and are asked for again
  // for each one, loaded or compiled.
  result.viewProjection = glGetUniformLocation(program, "u_viewProjection");
  result.lightDirection = glGetUniformLocation(program, "u_lightDirection");
  result.lightColor = glGetUniformLocation(program, "u_lightColor");
  result.ambient = glGetUniformLocation(program, "u_ambient");
  result.eyePosition = glGetUniformLocation(program, "u_eyePosition");
  result.viewForward = glGetUniformLocation(program, "u_viewForward");
  result.orthographic = glGetUniformLocation(program, "u_orthographic");
  result.texture = glGetUniformLocation(program, "u_texture");
  result.forceOpaque = glGetUniformLocation(program, "u_forceOpaque");
  result.tint = glGetUniformLocation(program, "u_tint");
  result.offset = glGetUniformLocation(program, "u_offset");
  return result;
}

}  // namespace gp::gl
