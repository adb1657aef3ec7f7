// LoadPngFile / SavePngFile: whole-file reading and atomic writing around the codec.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "platform/io/storage_sync.h"
#include "platform/render.h"

namespace gp {

namespace {

// Call this before anything else can change errno. The failure returns in WritePngFile build their
// text before the destructors of `file` and `temporary` run, so a close or unlink there cannot
// replace the error.
std::string ErrnoText() {
  return std::strerror(errno);
}

// Closes a descriptor on scope exit.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  // Returns false if close reported an error (data may not have reached the disk).
  bool Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    // Forgotten even when close fails, so the destructor cannot close the same number again after
    // the system has handed it to another file.
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

// Removes the temporary file on scope exit unless released.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& Path() const { return path_; }
  void Release() { path_.clear(); }

 private:
  std::string path_;
};

// write may take fewer bytes than it is given: if the first call takes 4 of 10, the next one
// offers 6 from offset 4. An interrupted call is repeated; another error returns false with errno
// still set for the caller's message.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A rename changes the folder, so the folder itself is synced for the new name to survive a power
// loss. A bare file name has an empty parent path, which stands for the current folder.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  FileDescriptor closer(fd);
  ::fsync(fd);  // best effort: the rename is already done
}

}  // namespace

PngDecodeResult LoadPictureFileWith(const std::filesystem::path& path, PngLimits limits,
                                    PictureDecoder decode) {
  const std::string shown = path.string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    return {nullptr, "cannot read " + shown + ": no such file"};
  // Keeps out folders and also pipes, where opening could block until a writer appears.
  if (!std::filesystem::is_regular_file(path, ec)) {
    return {nullptr, "cannot read " + shown + ": not a regular file"};
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return {nullptr, "cannot read " + shown + ": " + ec.message()};
  // Tested before the buffer is allocated; a file of exactly the limit passes.
  if (size > kMaxPngFileBytes) {
    return {nullptr, "cannot read " + shown + ": the file is " + std::to_string(size) +
                         " bytes; the limit is " + std::to_string(kMaxPngFileBytes)};
  }

  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, "cannot read " + shown + ": cannot open the file"};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The size was taken before the file was opened. If the file has shrunk since, the load fails
  // here; if it has grown, the extra bytes are not read.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    return {nullptr, "cannot read " + shown + ": the file ended while reading"};
  }

  PngDecodeResult result = decode(bytes, limits);
  if (!result.Ok()) {
    result.error = shown + ": " + result.error;
    return result;
  }
  result.texture->name = path.filename().string();
  return result;
}

PngDecodeResult LoadPngFile(const std::filesystem::path& path, PngLimits limits) {
  return LoadPictureFileWith(path, limits, &DecodePng);
}

namespace {

// Writes encoded bytes atomically (see SavePngFile).
PngSaveResult WritePngFile(const std::filesystem::path& path,
                           const std::vector<std::uint8_t>& bytes) {
  const std::string shown = path.string();
  // The encoders report failure as an empty vector. Stopping here leaves an existing file at
  // `path` untouched.
  if (bytes.empty()) return {"cannot save " + shown + ": PNG encoding failed"};

  std::filesystem::path target;
  try {
    target = AtomicWriteTarget(path);
  } catch (const FileError& e) {
    return {e.what()};
  }
  std::string pattern = AtomicWriteUniqueTempPattern(target);
  // mkostemp writes the chosen name into `pattern`, so TemporaryFile can take its path only after
  // this call has succeeded.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return {"cannot save " + shown + ": cannot create a temporary file: " + ErrnoText()};
  FileDescriptor file(fd);
  TemporaryFile temporary(pattern);

  // mkostemp makes the file private to its owner, so the mode is widened to 0644. The data is
  // synced before the rename; otherwise a crash could leave the final name on a file whose bytes
  // never reached the disk.
  if (::fchmod(fd, 0644) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    return {"cannot save " + shown + ": " + ErrnoText()};
  }
  // Closed by hand because a close error must stop the save before the rename; the destructor
  // would drop it.
  if (!file.Close()) return {"cannot save " + shown + ": " + ErrnoText()};
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
    return {"cannot save " + shown + ": " + ErrnoText()};
  }
  // The temporary name no longer exists after the rename, so the destructor must not unlink it.
  temporary.Release();
  SyncFolder(target.parent_path());
  KeepFileChanges();
  return {};
}

}  // namespace

PngSaveResult SavePngFile(const std::filesystem::path& path, const Texture& texture,
                          const PngEncodeOptions& options) {
  if (texture.Empty()) return {"cannot save " + path.string() + ": the texture has no pixels"};
  return WritePngFile(path, EncodePng(texture, options));
}

PngSaveResult SaveOpaquePngFile(const std::filesystem::path& path, int width, int height,
                                const PngRowReader& rowAt, const PngEncodeOptions& options) {
  if (width <= 0 || height <= 0)
    return {"cannot save " + path.string() + ": the picture has no pixels"};
  return WritePngFile(path, EncodeOpaquePng(width, height, rowAt, options));
}

}  // namespace gp
