// ReadRegularFile: whole-file reads of outside files with a size bound.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files.h"

namespace gp {
namespace {

std::string Reason(int error) {
  return std::generic_category().message(error);
}

// Owns the descriptor of the file being read.
class ReadDescriptor {
 public:
  explicit ReadDescriptor(int fd) : fd_(fd) {}
  ~ReadDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is off because two owners would close the same descriptor twice, and the second close
  // could hit a number already reused.
  ReadDescriptor(const ReadDescriptor&) = delete;
  ReadDescriptor& operator=(const ReadDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Lets a refusal be a single return: stores the reason if the caller passed a place for it, since
// `error` may be null, and yields an empty result.
std::optional<std::vector<std::uint8_t>> Refuse(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& file,
                                                         std::uintmax_t maxBytes,
                                                         std::string* error) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  int raw;
  do {
    raw = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) return Refuse(error, Reason(errno));
  ReadDescriptor fd(raw);

  struct stat info {};
  // Asks the open descriptor, not the path, so the checks below hold for the very file that is
  // read even if the path is replaced meanwhile.
  if (::fstat(fd.Get(), &info) != 0) return Refuse(error, Reason(errno));
  if (S_ISDIR(info.st_mode)) return Refuse(error, "it is a folder, not a file");
  if (!S_ISREG(info.st_mode)) return Refuse(error, "not a regular file");
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > maxBytes) {
    return Refuse(error, "the file is " + std::to_string(size) + " bytes; the limit is " +
                             std::to_string(maxBytes));
  }
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);

  // Read one byte past the size seen, to notice a file that grew meanwhile.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
  std::size_t done = 0;
  for (;;) {
    // A full buffer means the file outgrew the size seen. With a limit of 100 and a size of 60,
    // the 61 bytes grow to min(101, 4218) = 101; filling those too proves more than 100 bytes, so
    // the read is refused.
    if (done == bytes.size()) {
      if (bytes.size() > maxBytes) {
        return Refuse(error, "the file grew past the limit of " + std::to_string(maxBytes) +
                                 " bytes while it was read");
      }
      bytes.resize(std::min<std::uintmax_t>(maxBytes + 1, bytes.size() * 2 + 4096));
    }
    const ssize_t got = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Refuse(error, Reason(errno));
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // Cuts the spare byte, and more if the file shrank; an empty file gives an empty vector, not
  // nullopt.
  bytes.resize(done);
  return bytes;
}

}  // namespace gp
