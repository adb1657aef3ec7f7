#pragma once
// Linked shader programs kept between runs as the driver's own program binaries
// (glGetProgramBinary), so that a later start-up loads them instead of compiling. Each
// binary is kept with the driver it was made by (vendor, renderer and version strings)
// and a hash of its sources; a binary of another driver or other sources, or one that
// is damaged, is refused and the program is compiled again. The cache is optional:
// a GL without program binaries (WebGL) simply has none.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gp::gl {

// What a kept binary must match.
struct ProgramKey {
  std::string name;    // one file per program: letters, digits and '-' ("lit-moved-core")
  std::string driver;  // DriverIdentity() of the context
  std::uint64_t sourceHash = 0;
};

struct ProgramBinary {
  std::uint32_t format = 0;  // the GLenum glGetProgramBinary gave
  std::vector<std::uint8_t> bytes;
};

// Where binaries are kept. Find gives nothing for a key it holds no binary of; when it
// holds one it cannot use (damaged, or made for another driver or other sources) it
// also says why in *why.
class ProgramCache {
 public:
  virtual ~ProgramCache() = default;
  virtual std::optional<ProgramBinary> Find(const ProgramKey& key, std::string* why) = 0;
  // Keeps the binary for the key, replacing what was kept. Failures are logged.
  virtual void Keep(const ProgramKey& key, const ProgramBinary& binary) = 0;
};

// A file per program in a folder (made when first needed): "<name>.program".
class ProgramCacheFolder final : public ProgramCache {
 public:
  explicit ProgramCacheFolder(std::filesystem::path folder);
  std::optional<ProgramBinary> Find(const ProgramKey& key, std::string* why) override;
  void Keep(const ProgramKey& key, const ProgramBinary& binary) override;
  std::filesystem::path FileOf(const ProgramKey& key) const;

 private:
  std::filesystem::path folder_;
};

// The bytes of a program file, and their reading back: nothing (with *why) unless the
// bytes are whole, undamaged and made for exactly this key.
std::vector<std::uint8_t> EncodeProgramFile(const ProgramKey& key, const ProgramBinary& binary);
std::optional<ProgramBinary> DecodeProgramFile(std::span<const std::uint8_t> bytes,
                                               const ProgramKey& key, std::string* why);

// 64-bit FNV-1a of the texts one after the other, each followed by a 0 byte.
std::uint64_t HashSources(std::span<const char* const> texts);

inline constexpr std::size_t kMaxProgramBinaryBytes = 16u << 20;
inline constexpr std::size_t kMaxDriverBytes = 4096;

}  // namespace gp::gl
