// A program file: the magic line, the driver's identity, the source hash, the binary's
// format, its length and checksum, then the binary. Integers are little-endian.
#include "platform/render/gl/program_cache.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/core/log.h"
#include "platform/files.h"

namespace gp::gl {
namespace {

constexpr char kMagic[8] = {'G', 'P', 'P', 'R', 'O', 'G', '1', '\n'};
// Magic, driver length, source hash, format, binary length, checksum.
constexpr std::size_t kFixedBytes = 8 + 4 + 8 + 4 + 4 + 8;

// The standard 64-bit FNV-1a constants. Kept files hold hashes made with them, so changing either
// gets those files refused.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Passing an earlier result as `hash` carries on from it, so hashing pieces in turn gives the same
// value as hashing them joined. The product wraps modulo 2^64, as FNV expects.
std::uint64_t Fnv(std::span<const std::uint8_t> bytes, std::uint64_t hash = kFnvOffset) {
  for (std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= kFnvPrime;
  }
  return hash;
}

// Lowest byte first on any machine: 0x0102 in 4 bytes gives 02 01 00 00. Bits above the given byte
// count are dropped without notice.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads little-endian integers and byte runs, failing (not reading past the end) once
// the bytes run out.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Take(std::size_t count, std::span<const std::uint8_t>& out) {
    // `at_` never passes the size, so the subtraction cannot wrap, whereas `at_ + count` could
    // with a huge count.
    if (bytes_.size() - at_ < count) return false;
    out = bytes_.subspan(at_, count);
    at_ += count;
    return true;
  }
  bool Number(int count, std::uint64_t& value) {
    std::span<const std::uint8_t> run;
    if (!Take(static_cast<std::size_t>(count), run)) return false;
    value = 0;
    // Starts at the last, most significant byte: 02 01 00 00 is put together as 0x0102. A failed
    // read leaves `value` as it was.
    for (int i = count - 1; i >= 0; --i)
      value = (value << 8) | run[static_cast<std::size_t>(i)];
    return true;
  }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::optional<ProgramBinary> Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::uint64_t HashSources(std::span<const char* const> texts) {
  std::uint64_t hash = kFnvOffset;
  const std::uint8_t end = 0;
  for (const char* text : texts) {
    hash = Fnv({reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)}, hash);
    // The 0 byte marks where a text ends, so {"ab", "c"} and {"a", "bc"} feed different bytes to
    // the hash.
    hash = Fnv({&end, 1}, hash);
  }
  return hash;
}

std::vector<std::uint8_t> EncodeProgramFile(const ProgramKey& key, const ProgramBinary& binary) {
  // The order of the fields from here on must stay in step with the reads in DecodeProgramFile.
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  out.reserve(kFixedBytes + key.driver.size() + binary.bytes.size());
  Put(out, key.driver.size(), 4);
  out.insert(out.end(), key.driver.begin(), key.driver.end());
  Put(out, key.sourceHash, 8);
  Put(out, binary.format, 4);
  Put(out, binary.bytes.size(), 4);
  // The checksum covers the binary alone; the fields before it are compared with the key or
  // checked against the bytes present, except the format, which is passed on as read.
  Put(out, Fnv(binary.bytes), 8);
  out.insert(out.end(), binary.bytes.begin(), binary.bytes.end());
  return out;
}

std::optional<ProgramBinary> DecodeProgramFile(std::span<const std::uint8_t> bytes,
                                               const ProgramKey& key, std::string* why) {
  Reader in(bytes);
  std::span<const std::uint8_t> magic;
  if (!in.Take(sizeof kMagic, magic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0)
    return Refuse(why, "it is not a program file");
  std::uint64_t driverLength = 0;
  std::span<const std::uint8_t> driver;
  if (!in.Number(4, driverLength) || driverLength > kMaxDriverBytes ||
      !in.Take(static_cast<std::size_t>(driverLength), driver))
    return Refuse(why, "it is cut short");
  // The driver text has a variable length and lies before the source hash, so it is read and
  // judged first; a file wrong in both respects is reported as another driver's.
  if (std::string_view(reinterpret_cast<const char*>(driver.data()), driver.size()) != key.driver)
    return Refuse(why, "it was made by another driver");
  std::uint64_t sourceHash = 0, format = 0, length = 0, checksum = 0;
  if (!in.Number(8, sourceHash) || !in.Number(4, format) || !in.Number(4, length) ||
      !in.Number(8, checksum))
    return Refuse(why, "it is cut short");
  if (sourceHash != key.sourceHash) return Refuse(why, "it was made from other sources");
  if (length > kMaxProgramBinaryBytes || in.Left() < length) return Refuse(why, "it is cut short");
  // With the test above, exactly `length` bytes are left here, so the Take below cannot fail and
  // its result is not looked at.
  if (in.Left() > length) return Refuse(why, "it has bytes after the binary");
  std::span<const std::uint8_t> payload;
  in.Take(static_cast<std::size_t>(length), payload);
  if (Fnv(payload) != checksum) return Refuse(why, "its binary is damaged");
  ProgramBinary binary;
  binary.format = static_cast<std::uint32_t>(format);
  binary.bytes.assign(payload.begin(), payload.end());
  return binary;
}

ProgramCacheFolder::ProgramCacheFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Only the name picks the file. A binary for a new driver or changed sources therefore replaces
// the old one instead of lying beside it.
std::filesystem::path ProgramCacheFolder::FileOf(const ProgramKey& key) const {
  return folder_ / (key.name + ".program");
}

std::optional<ProgramBinary> ProgramCacheFolder::Find(const ProgramKey& key, std::string* why) {
  const std::filesystem::path file = FileOf(key);
  std::error_code error;
  // An absent file is a plain miss and leaves *why alone. The link itself is examined, not its
  // target, so a dangling link counts as present and goes on to the read.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return std::nullopt;
  std::string readError;
  // The limit is the largest file DecodeProgramFile can accept: 36 fixed bytes, 4096 of driver
  // text and 16777216 of binary, 16781348 in all.
  const auto bytes =
      ReadRegularFile(file, kFixedBytes + kMaxDriverBytes + kMaxProgramBinaryBytes, &readError);
  if (!bytes) {
    if (why) *why = "it cannot be read: " + readError;
    return std::nullopt;
  }
  return DecodeProgramFile(*bytes, key, why);
}

// The file is written beside its place and renamed into it, so that it is replaced
// whole, but not flushed to the disk: a kept program is not worth the wait, and one cut
// short by a crash is refused by its checksum and compiled again.
void ProgramCacheFolder::Keep(const ProgramKey& key, const ProgramBinary& binary) {
  const std::filesystem::path file = FileOf(key);
  std::filesystem::path part = file;
  // `+=` adds to the file name without a separator, as in "lit-moved-core.program.part". Staying
  // in the same folder keeps the rename within one file system.
  part += ".part";
  try {
    CreateFolders(folder_);
    std::error_code error;
    // Anything but a regular file in the way, a link included, stops the work before a byte is
    // written.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, error)) &&
        !std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error)))
      throw std::runtime_error(file.string() + " is not a regular file");
    WriteFileBytes(part, EncodeProgramFile(key, binary));
    std::filesystem::rename(part, file);
  } catch (const std::exception& e) {
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, so a failed clean-up
    // cannot hide the first failure, which is the one logged. The caller goes on with its linked
    // program.
    std::filesystem::remove(part, ignored);
    Log::Warning("GlRenderer: the " + key.name + " program cannot be kept in " + folder_.string() +
                 ": " + e.what());
  }
}

}  // namespace gp::gl
