/*
 * Wraps POSIX descriptors and std::filesystem for reading, writing, listing and deleting files.
 * The small helpers retry interrupted calls and hand back errno values, which the public functions
 * and the two stream classes turn into FileError, while the whole-file readers answer failure with
 * an empty optional instead. Plain writes go through OutputFile and truncate the file in place.
 * Atomic writes fill a temporary file beside the resolved target, flush it, then rename it over
 * the target, so a reader finds either the old content or the new.
 */
#include "platform/files.h"

#include "platform/io/storage_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace gp {
namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
  return std::generic_category().message(error);
}

// Opens with close-on-exec, so child processes started by exec do not inherit the descriptor. The
// mode 0666 matters only when O_CREAT makes a file, and the umask narrows it. On failure the
// result is negative and errno still holds the cause.
int OpenFile(const fs::path& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Returns 0 on success, else the errno of the failure.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take fewer bytes than asked: with 100 left and 60 written, the next turn starts
    // at byte 60 and offers 40.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

// Returns the number of bytes read, or -1 with errno set.
ssize_t ReadSome(int fd, std::span<std::uint8_t> buffer) {
  ssize_t got;
  do {
    got = ::read(fd, buffer.data(), buffer.size());
  } while (got < 0 && errno == EINTR);
  return got;
}

// Reads from the current position to the end; false with errno set on failure.
bool ReadRest(int fd, std::vector<std::uint8_t>& out) {
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ReadSome(fd, chunk);
    if (got < 0) return false;
    if (got == 0) return true;
    out.insert(out.end(), chunk, chunk + got);
  }
}

// Closes the descriptor; returns 0 or the errno of the failure. EINTR counts as
// closed (Linux releases the descriptor before reporting it).
int CloseFd(int fd) {
  if (::close(fd) == 0 || errno == EINTR) return 0;
  return errno;
}

// Owns a descriptor inside this file's helpers.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) CloseFd(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Makes a finished rename durable; a folder that cannot be synced (some file
// systems refuse) does not undo the replacement, so failures are ignored.
void SyncFolder(const fs::path& folder) {
  Descriptor dir(OpenFile(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace

// The base class is initialised before path_, so the message is built from path before it is moved
// away.
FileError::FileError(std::string_view action, fs::path path, std::string_view reason)
    : std::runtime_error(std::string(action) + " '" + path.string() + "': " + std::string(reason)),
      path_(std::move(path)) {}

bool FolderExists(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

void CreateFolders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw FileError("cannot create folder", folder, ec.message());
  // Checks the result itself as well, so that returning normally means the folder is there.
  if (!FolderExists(folder)) throw FileError("cannot create folder", folder, "not a folder");
}

std::vector<fs::path> ListFiles(const fs::path& folder) {
  return ListFiles(folder, nullptr);
}

// Lists one level, without descending. A link to a regular file counts as a file, because
// is_regular_file follows links; folders, other kinds and entries whose type cannot be read go to
// others when it is given, and are otherwise dropped.
std::vector<fs::path> ListFiles(const fs::path& folder, std::vector<fs::path>* others) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) throw FileError("cannot list folder", folder, ec.message());
  std::vector<fs::path> files;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    // Kept apart from ec, so that one unreadable entry is not taken for a failure of the listing.
    std::error_code typeError;
    if (it->is_regular_file(typeError)) {
      files.push_back(it->path());
    } else if (others) {
      others->push_back(it->path());
    }
  }
  // A failed increment turns the iterator into the end iterator, which ends the loop quietly; only
  // this check tells a broken listing from a complete one.
  if (ec) throw FileError("cannot list folder", folder, ec.message());
  const auto byName = [](const fs::path& a, const fs::path& b) {
    return a.filename() < b.filename();
  };
  // Directory order is unspecified, so sorting by name makes the result repeatable.
  std::sort(files.begin(), files.end(), byName);
  if (others) std::sort(others->begin(), others->end(), byName);
  return files;
}

bool FileExists(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// An empty file gives an empty vector, while a file that cannot be opened or read gives nullopt.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const fs::path& file) {
  Descriptor fd(OpenFile(file, O_RDONLY));
  if (fd.Get() < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  struct stat info {};
  if (::fstat(fd.Get(), &info) == 0 && info.st_size > 0) {
    // The size only saves reallocations: ReadRest goes on to the real end, so a file that grows or
    // reports size 0 is still read whole.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  if (!ReadRest(fd.Get(), bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::string> ReadFileText(const fs::path& file) {
  auto bytes = ReadFileBytes(file);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

void WriteFileBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
  OutputFile out(file);
  out.Write(bytes);
  out.Close();
}

void WriteFileText(const fs::path& file, std::string_view text) {
  WriteFileBytes(file, AsBytes(text));
}

fs::path AtomicWriteTempPath(const fs::path& file) {
  fs::path temp = file;
  temp += ".tmp";
  return temp;
}

// Follows links by hand to the file they lead to, because rename would replace the link itself
// rather than what it points at. Throws for a folder, a device or anything else that is not a
// regular file.
fs::path AtomicWriteTarget(const fs::path& file) {
  constexpr int kMaxLinks = 40;  // as the kernel allows when it resolves a path
  fs::path target = file;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
      if (errno == ENOENT) return target;  // a new file (or a link to one) is made
      throw FileError("cannot write file", file, Reason(errno));
    }
    if (S_ISREG(info.st_mode)) return target;
    if (!S_ISLNK(info.st_mode)) {
      throw FileError("cannot write file", file,
                      S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file");
    }
    std::error_code ec;
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) throw FileError("cannot write file", file, ec.message());
    // A relative link counts from the folder holding it: /a/b/x pointing to ../c/y becomes
    // /a/b/../c/y.
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  throw FileError("cannot write file", file, Reason(ELOOP));
}

void WriteFileAtomic(const fs::path& file, std::span<const std::string_view> pieces) {
  const fs::path target = AtomicWriteTarget(file);
  // Named after the resolved target, so both lie in the same folder and rename need not cross file
  // systems.
  const fs::path temp = AtomicWriteTempPath(target);
  // O_NOFOLLOW: a stale temp that is a link must not redirect the write.
  Descriptor fd(OpenFile(temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW));
  if (fd.Get() < 0) throw FileError("cannot write file", file, Reason(errno));

  // Always throws, so no step after a failed one runs. The error arrives as an argument, read
  // before close and unlink can overwrite errno. After a failed close the descriptor is already
  // released, and it is not closed again.
  auto fail = [&](int error) {
    if (fd.Get() >= 0) CloseFd(fd.Release());
    ::unlink(temp.c_str());
    throw FileError("cannot write file", file, Reason(error));
  };
  for (const std::string_view piece : pieces) {
    if (const int error = WriteAll(fd.Get(), AsBytes(piece))) fail(error);
  }
  // The data must reach storage before the rename; otherwise a crash could leave the final name on
  // incomplete content.
  if (::fsync(fd.Get()) != 0) fail(errno);
  if (const int error = CloseFd(fd.Release())) fail(error);
  if (::rename(temp.c_str(), target.c_str()) != 0) fail(errno);
  SyncFolder(target.parent_path());
  KeepFileChanges();
}

void WriteFileAtomic(const fs::path& file, std::span<const std::uint8_t> bytes) {
  const std::string_view whole(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  WriteFileAtomic(file, std::span<const std::string_view>(&whole, 1));
}

void WriteFileAtomic(const fs::path& file, std::string_view text) {
  WriteFileAtomic(file, AsBytes(text));
}

// Returns false when there was nothing to delete and throws for any other failure. A link is
// removed itself, not its target.
bool DeleteFile(const fs::path& file) {
  if (::unlink(file.c_str()) == 0) {
    KeepFileChanges();
    return true;
  }
  if (errno == ENOENT) return false;
  throw FileError("cannot delete file", file, Reason(errno));
}

// --- InputFile -------------------------------------------------------------

InputFile::InputFile(fs::path file) : path_(std::move(file)) {
  fd_ = OpenFile(path_, O_RDONLY);
  if (fd_ < 0) throw FileError("cannot open file", path_, Reason(errno));
  // Opening a folder succeeds on POSIX; refuse it here rather than at the first read.
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
    // Reads errno before CloseFd can change it. The close is needed here because a constructor
    // that throws never gets its destructor run.
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    CloseFd(std::exchange(fd_, -1));
    throw FileError("cannot open file", path_, Reason(error));
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0) CloseFd(fd_);
}

InputFile::InputFile(InputFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) CloseFd(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// Returns 0 at the end of the file; a smaller count than the buffer's size does not by itself mean
// the end.
std::size_t InputFile::Read(std::span<std::uint8_t> buffer) {
  if (fd_ < 0) throw FileError("cannot read file", path_, "file is closed");
  const ssize_t got = ReadSome(fd_, buffer);
  if (got < 0) throw FileError("cannot read file", path_, Reason(errno));
  return static_cast<std::size_t>(got);
}

// Starts at the current position, so bytes already taken by Read are not included.
std::vector<std::uint8_t> InputFile::ReadAll() {
  if (fd_ < 0) throw FileError("cannot read file", path_, "file is closed");
  std::vector<std::uint8_t> bytes;
  if (!ReadRest(fd_, bytes)) throw FileError("cannot read file", path_, Reason(errno));
  return bytes;
}

void InputFile::Close() {
  if (fd_ >= 0) CloseFd(std::exchange(fd_, -1));
}

// --- OutputFile ------------------------------------------------------------

OutputFile::OutputFile(fs::path file) : path_(std::move(file)) {
  // Existing content is gone as soon as the file is opened, even if nothing is written afterwards.
  fd_ = OpenFile(path_, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd_ < 0) throw FileError("cannot write file", path_, Reason(errno));
}

// Drops any error from close; call Close() first when a failure must be noticed.
OutputFile::~OutputFile() {
  if (fd_ >= 0) CloseFd(fd_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) CloseFd(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void OutputFile::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) throw FileError("cannot write file", path_, "file is closed");
  if (const int error = WriteAll(fd_, bytes))
    throw FileError("cannot write file", path_, Reason(error));
}

void OutputFile::Write(std::string_view text) {
  Write(AsBytes(text));
}

void OutputFile::Sync() {
  if (fd_ < 0) throw FileError("cannot write file", path_, "file is closed");
  if (::fsync(fd_) != 0) throw FileError("cannot write file", path_, Reason(errno));
}

void OutputFile::Close() {
  if (fd_ < 0) return;
  // The member becomes -1 before the result is known, so neither the destructor nor a second
  // Close() touches the descriptor after a throw.
  if (const int error = CloseFd(std::exchange(fd_, -1))) {
    throw FileError("cannot write file", path_, Reason(error));
  }
}

}  // namespace gp
