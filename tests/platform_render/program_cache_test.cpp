// Shader programs built when first drawn, and kept between runs as program binaries:
// whichever way a program came to be, it draws the same pixels; a kept binary that is
// damaged, cut short, made by another driver or from other sources is refused, the
// program compiled and kept anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/files.h"
#include "platform/render/gl/program_cache.h"
#include "platform/render/gl/shading_programs.h"
#include "render_fixture.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Lines of the log that hold the text.
std::size_t LinesWith(const LogCapture& log, std::string_view text) {
  std::size_t count = 0;
  // A line counts once, however often it holds the text.
  for (const LogLine& line : log.Lines())
    count += line.text.find(text) != std::string::npos ? 1 : 0;
  return count;
}

// Three shadings by three forms make the nine programs that an eager renderer compiles.
constexpr Shading kShadings[] = {Shading::Unlit, Shading::Lit, Shading::Gem};
constexpr gl::ProgramForm kForms[] = {gl::ProgramForm::PerInstance, gl::ProgramForm::SharedTint,
                                      gl::ProgramForm::Moved};

// Items that need programs of every shading and of every form.
class ProgramsTest : public RenderTest {
 protected:
  Image DrawScene() {
    // Tints and poses differ from item to item, so a program that mixed up its per-item data would
    // change the image.
    const std::vector<DrawItem> items{
        DrawItem{&quad_, Pose(Vec3(-0.6f, 0.6f, 0), Vec3(0), Vec3(0.5f)), {1, 0, 0, 1}},
        DrawItem{&quad_, Pose(Vec3(0.0f, 0.6f, 0), Vec3(0), Vec3(0.5f)), {0, 1, 0, 1}},
        DrawItem{&cube_,
                 Pose(Vec3(0.6f, 0.6f, 0), Vec3(30, 40, 0), Vec3(0.4f)),
                 {1, 1, 0, 1},
                 {},
                 Shading::Lit},
        DrawItem{&gem_, Pose(Vec3(-0.6f, -0.1f, 0)), {0, 0.5f, 1, 1}, {}, Shading::Gem},
        DrawItem{&gem_,
                 Pose(Vec3(0.1f, -0.1f, 0), Vec3(0, 30, 0), Vec3(0.5f)),
                 {1, 0.5f, 0, 1},
                 {},
                 Shading::Gem},
        DrawItem{&gem_,
                 Pose(Vec3(0.6f, -0.1f, 0), Vec3(20, 0, 0), Vec3(0.5f)),
                 {0.5f, 1, 0, 1},
                 {},
                 Shading::Gem}};
    // The span refers to this one local item, which lives until Render has returned.
    const TextItem text{"42", Pose(Vec3(0, -0.7f, 0)), 0.4f, Color::White()};
    return Render(Camera(1.2f, Color{0.1f, 0.1f, 0.2f, 1}), items, std::span(&text, 1));
  }

  // The draw items point at these meshes, so they are members that outlive every Render call and
  // serve all the renderers of a test.
  Mesh quad_ = Mesh::Quad();
  Mesh cube_ = Mesh::Cube();
  Mesh gem_ = Mesh::GemRound();
};

TEST_F(ProgramsTest, ProgramsBuiltWhenFirstDrawnDrawWhatEagerlyBuiltOnesDraw) {
  GlRendererOptions eager;
  eager.compileEagerly = true;
  NewRenderer(eager);
  EXPECT_EQ(Renderer().Programs().compiled, 9);
  const Image eagerImage = DrawScene();

  // A new renderer starts its counts at zero, so what the eager one compiled does not show here.
  NewRenderer();
  EXPECT_EQ(Renderer().Programs().compiled, 0) << "nothing is compiled before it is drawn";
  const Image lazyImage = DrawScene();
  const int used = Renderer().Programs().compiled;
  EXPECT_GE(used, 4);
  EXPECT_LT(used, 9) << "only the programs the scene draws with";
  EXPECT_EQ(Renderer().Programs().failed, 0);
  // The pixel is the background colour in bytes: 0.1 * 255 = 25.5, rounded to 26, and 0.2 * 255 =
  // 51. Without this check two blank images would pass as equal.
  EXPECT_GT(lazyImage.CountNot(Pixel{26, 26, 51, 255}), 2000);
  EXPECT_TRUE(lazyImage.rgba == eagerImage.rgba);
}

// A cache in a folder of its own, and the files the renderer kept there.
class ProgramCacheTest : public ProgramsTest {
 protected:
  GlRendererOptions Cached() {
    GlRendererOptions options;
    // Each call makes a new cache object on the same folder, so a later renderer finds what an
    // earlier one of the same test wrote there.
    options.programCache = std::make_shared<gl::ProgramCacheFolder>(folder_.path() / "cache");
    return options;
  }
  // Calls change(key, file) for every program file kept.
  int ForEachKept(
      const std::function<void(const gl::ProgramKey&, const std::filesystem::path&)>& change) {
    // This object serves only to work out where each key's file lies; it is separate from the
    // renderer's own.
    gl::ProgramCacheFolder cache(folder_.path() / "cache");
    int kept = 0;
    for (Shading shading : kShadings) {
      for (gl::ProgramForm form : kForms) {
        const gl::ProgramKey key = gl::ShadingProgramKey(shading, form, false);
        // Programs that the scene did not use have no file and are skipped.
        if (!std::filesystem::exists(cache.FileOf(key))) continue;
        // Counted before the change is made, so the result is the number of files found even if
        // the callback removes or replaces them.
        ++kept;
        change(key, cache.FileOf(key));
      }
    }
    return kept;
  }
  TempDir folder_;
};

TEST_F(ProgramCacheTest, AKeptProgramIsLoadedAndDrawsWhatACompiledOneDraws) {
  ASSERT_TRUE(gl::HasProgramBinaries()) << "Mesa's llvmpipe gives program binaries";
  NewRenderer(Cached());
  const Image compiled = DrawScene();
  const int used = Renderer().Programs().compiled;
  EXPECT_EQ(Renderer().Programs().loaded, 0);
  // The callback does nothing; the call only counts, and must find one file for each compiled
  // program.
  EXPECT_EQ(ForEachKept([](const auto&, const auto&) {}), used);

  // The first renderer's files are the only source here: everything it compiled has to be loaded,
  // and nothing compiled.
  NewRenderer(Cached());
  const Image loaded = DrawScene();
  EXPECT_EQ(Renderer().Programs().loaded, used);
  EXPECT_EQ(Renderer().Programs().compiled, 0);
  EXPECT_TRUE(loaded.rgba == compiled.rgba);
}

// One way to spoil a kept file, with the text that the log must then hold. The name also becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores.
struct Damage {
  const char* name;
  // Turns a good file of the key into a bad one.
  std::function<std::vector<std::uint8_t>(const gl::ProgramKey&, std::vector<std::uint8_t>)> make;
  const char* logged;  // in the line that refuses it
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

// Takes the binary out of an intact file so that it can be packed again under a changed key or
// with changed bytes. If decoding fails, the test fails with the reason and goes on with an empty
// binary instead of reading an empty optional.
gl::ProgramBinary BinaryOf(const gl::ProgramKey& key, const std::vector<std::uint8_t>& file) {
  std::string why;
  auto binary = gl::DecodeProgramFile(file, key, &why);
  EXPECT_TRUE(binary) << why;
  return binary.value_or(gl::ProgramBinary{});
}

const Damage kDamages[] = {
    {"BinaryByteFlipped",
     [](const gl::ProgramKey&, std::vector<std::uint8_t> file) {
       // The binary comes last in the file, so a byte near the end belongs to it. XOR with a
       // non-zero value is certain to change that byte.
       file[file.size() - 20] ^= 0x5a;
       return file;
     },
     "its binary is damaged"},
    {"CutShort",
     [](const gl::ProgramKey&, std::vector<std::uint8_t> file) {
       file.resize(file.size() / 2);
       return file;
     },
     "it is cut short"},
    {"CutInTheHeader",
     [](const gl::ProgramKey&, std::vector<std::uint8_t> file) {
       // Ten bytes end within the header, whereas half a file ends further on; both have to be
       // reported as cut short.
       file.resize(10);
       return file;
     },
     "it is cut short"},
    {"Empty",
     [](const gl::ProgramKey&, std::vector<std::uint8_t>) { return std::vector<std::uint8_t>{}; },
     "it is not a program file"},
    {"BytesAfterTheBinary",
     [](const gl::ProgramKey&, std::vector<std::uint8_t> file) {
       file.push_back(0);
       return file;
     },
     "it has bytes after the binary"},
    {"AnotherDriver",
     [](const gl::ProgramKey& key, std::vector<std::uint8_t> file) {
       // The file is encoded properly under the altered key, so it is whole in itself and only the
       // driver text fails to match.
       gl::ProgramKey other = key;
       other.driver = "Other Vendor\nOther GPU\n3.3 Other 1.0\n3.30";
       return gl::EncodeProgramFile(other, BinaryOf(key, file));
     },
     "it was made by another driver"},
    {"OtherSources",
     [](const gl::ProgramKey& key, std::vector<std::uint8_t> file) {
       gl::ProgramKey other = key;
       // Flipping one bit is enough to make the hash that of other sources.
       other.sourceHash ^= 1;
       return gl::EncodeProgramFile(other, BinaryOf(key, file));
     },
     "it was made from other sources"},
    {"ABinaryTheGlDoesNotTake",
     [](const gl::ProgramKey& key, std::vector<std::uint8_t> file) {
       gl::ProgramBinary binary = BinaryOf(key, file);
       // Every third byte is overwritten with i * 7 cut to eight bits, for example 273 - 256 = 17
       // at i = 39. The file is then encoded anew under the right key, so it decodes well and only
       // the GL itself can refuse it.
       for (std::size_t i = 0; i < binary.bytes.size(); i += 3)
         binary.bytes[i] = static_cast<std::uint8_t>(i * 7);
       return gl::EncodeProgramFile(key, binary);
     },
     "the GL refuses the kept"},
};

// The fixture already derives from a test class, so the parameter comes in through the separate
// interface.
class ProgramCacheDamage : public ProgramCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(ProgramCacheDamage, IsRefusedAndTheProgramCompiledAndKeptAnew) {
  NewRenderer(Cached());
  const Image reference = DrawScene();
  const int used = Renderer().Programs().compiled;
  // Spoils each file in place. Comparing the count makes sure that every program the scene uses
  // was reached.
  ASSERT_EQ(ForEachKept([](const gl::ProgramKey& key, const std::filesystem::path& file) {
              WriteFileBytes(file, GetParam().make(key, *ReadFileBytes(file)));
            }),
            used);

  // Capturing starts only after the first renderer has drawn, so the counts below cover just the
  // refusals.
  LogCapture log;
  NewRenderer(Cached());
  const Image drawn = DrawScene();
  EXPECT_EQ(Renderer().Programs().compiled, used);
  EXPECT_EQ(Renderer().Programs().loaded, 0);
  EXPECT_EQ(Renderer().Programs().failed, 0);
  // One refusal and one notice of compiling for each program: none is passed over and none is
  // reported twice.
  EXPECT_EQ(LinesWith(log, GetParam().logged), static_cast<std::size_t>(used));
  EXPECT_EQ(LinesWith(log, "compiling it"), static_cast<std::size_t>(used));
  EXPECT_TRUE(drawn.rgba == reference.rgba);

  // Kept anew: the next renderer loads every one.
  NewRenderer(Cached());
  // The drawing comes before the count is read, because programs are loaded only when first drawn.
  EXPECT_TRUE(DrawScene().rgba == reference.rgba);
  EXPECT_EQ(Renderer().Programs().loaded, used);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProgramCacheDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramCacheTest, AFolderInPlaceOfAFileIsRefusedAndLeftAlone) {
  NewRenderer(Cached());
  const Image reference = DrawScene();
  const int used = Renderer().Programs().compiled;
  ForEachKept([](const auto&, const std::filesystem::path& file) {
    // The file has to go first, as a directory cannot be created under a name that is taken. The
    // path still exists afterwards but cannot be read as a file.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
  });
  LogCapture log;
  NewRenderer(Cached());
  EXPECT_TRUE(DrawScene().rgba == reference.rgba);
  EXPECT_EQ(Renderer().Programs().compiled, used);
  EXPECT_EQ(LinesWith(log, "it cannot be read"), static_cast<std::size_t>(used));
  // It cannot be replaced either: said once per program, nothing drawn differently.
  EXPECT_EQ(LinesWith(log, "cannot be kept"), static_cast<std::size_t>(used));
}

TEST(ProgramFile, ReadsBackExactlyWhatWasWrittenForItsKey) {
  // The driver text spans several lines and the binary below holds a zero byte, so neither may end
  // a field early when the file is read back.
  const gl::ProgramKey key{"lit-moved-core", "Vendor\nRenderer\n4.5\n4.50", 0x0123456789abcdefull};
  const gl::ProgramBinary binary{0x8DDF, {1, 2, 3, 250, 0, 7}};
  const std::vector<std::uint8_t> file = gl::EncodeProgramFile(key, binary);
  std::string why;
  const auto read = gl::DecodeProgramFile(file, key, &why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->format, binary.format);
  EXPECT_EQ(read->bytes, binary.bytes);
  // Every shorter prefix is refused.
  for (std::size_t size = 0; size < file.size(); ++size) {
    EXPECT_FALSE(gl::DecodeProgramFile(std::span(file.data(), size), key, &why)) << size;
  }
}

}  // namespace
}  // namespace gp::testing
