#pragma once
// The file system as the game uses it: folders, whole-file reads and writes,
// crash-safe replacement of a file, and simple byte streams.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gp {

// A file operation that failed. The message names the operation, the path and
// the reason given by the system.
class FileError : public std::runtime_error {
 public:
  FileError(std::string_view action, std::filesystem::path path, std::string_view reason);
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Folders.
bool FolderExists(const std::filesystem::path& folder);
// Creates the folder and any missing parents; an existing folder is fine.
void CreateFolders(const std::filesystem::path& folder);
// The regular files of the folder (not sub-folders), as full paths sorted by
// file name. Throws FileError when the folder cannot be read.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder);
// The same, and every other entry of the folder (sub-folders, links to no file, FIFOs,
// sockets, devices) in *others, sorted likewise.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder,
                                             std::vector<std::filesystem::path>* others);

// Whole files. Reads give nothing when the file is absent or cannot be read;
// text is returned byte for byte, without any check of its encoding.
bool FileExists(const std::filesystem::path& file);
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file);
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

// Reads a whole file from outside, bounded: only a regular file of at most maxBytes is
// read (a folder, device, FIFO or socket is refused without blocking on it, and so is a
// larger file or one that grows past the limit while it is read). On failure gives
// nothing and sets *error, e.g. "the file is 300000000 bytes; the limit is 67108864".
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& file,
                                                         std::uintmax_t maxBytes,
                                                         std::string* error);

// Creates or replaces the file with the given content. Throws FileError.
// A failure part-way may leave the file partly written; use WriteFileAtomic
// when the old content must survive.
void WriteFileBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
void WriteFileText(const std::filesystem::path& file, std::string_view text);

// Replaces the file so that it holds either its old content or the whole new
// content, even across a crash: the bytes go to AtomicWriteTempPath(file),
// are flushed to disk, then the temp file is renamed over the target. On
// failure the temp file is removed, the old file is left untouched and
// FileError is thrown. A temp file left behind by a crash is simply replaced
// by the next write. Not meant for several writers of the same file at once.
// The target is looked at first: a symbolic link is followed, so the file it names is
// replaced and the link stays; anything but a regular file (a device such as /dev/full, a
// FIFO, a folder) is refused with FileError and left alone.
void WriteFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
void WriteFileAtomic(const std::filesystem::path& file, std::string_view text);
// The same with the content given as pieces written one after the other.
void WriteFileAtomic(const std::filesystem::path& file, std::span<const std::string_view> pieces);
std::filesystem::path AtomicWriteTempPath(const std::filesystem::path& file);
// The pattern of the temporary file of an atomic write that names its temporary files
// uniquely (mkstemp's, "<target>.tmp-XXXXXX"), as SavePngFile writes pictures.
std::string AtomicWriteUniqueTempPattern(const std::filesystem::path& target);
// True for a name of either kind of temporary file: "<name>.tmp" or "<name>.tmp-XXXXXX"
// (six letters or digits).
bool IsAtomicWriteTemporary(const std::filesystem::path& file);
// The temporary names of one atomic writer: WriteFileAtomic's ("<name>.tmp") or
// SavePngFile's ("<name>.tmp-XXXXXX").
enum class TempNaming { Fixed, Unique };
// Removes the temporary files that one writer's atomic writes into the folder left behind
// when the process was stopped between the write and the rename: regular files of the
// folder (not of its sub-folders) named as that writer names them, for a file whose name
// ends with one of `targetEndings` (".save", ".png"), and that have not changed for a
// minute (another process's write in progress is left alone). Nothing else is touched, so
// a folder the user named is safe. Logs one line for each file removed and one for a
// folder that cannot be listed; gives the number removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, TempNaming naming,
                           std::initializer_list<std::string_view> targetEndings);
// The file an atomic write of `file` replaces: `file`, or the end of its chain of
// symbolic links; it need not exist yet. Throws FileError when it exists and is not a
// regular file, or the links go round.
std::filesystem::path AtomicWriteTarget(const std::filesystem::path& file);

// Removes a file (never a folder). Returns false when there was none; throws
// FileError when it exists but cannot be removed.
bool DeleteFile(const std::filesystem::path& file);

// A file open for reading; closed when destroyed.
class InputFile {
 public:
  // Throws FileError when the file cannot be opened.
  explicit InputFile(std::filesystem::path file);
  ~InputFile();
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads up to buffer.size() bytes; returns how many were read, 0 at the end.
  std::size_t Read(std::span<std::uint8_t> buffer);
  // Reads everything from the current position to the end.
  std::vector<std::uint8_t> ReadAll();
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// A file open for writing, created or emptied when opened; closed when
// destroyed. Call Close() to learn whether the last bytes reached the file:
// the destructor cannot report a failure.
class OutputFile {
 public:
  // Throws FileError when the file cannot be created.
  explicit OutputFile(std::filesystem::path file);
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes all the bytes or throws FileError.
  void Write(std::span<const std::uint8_t> bytes);
  void Write(std::string_view text);
  // Flushes the content to the disk. Throws FileError.
  void Sync();
  // Throws FileError when closing fails.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// Replaces one file as WriteFileAtomic does, on a thread of its own, so that the caller
// does not wait for the disk. Only the latest content given is written: content given
// while another is being written replaces any that still waits, and Remove() queues the
// file's removal in the same order. The outcome of the last one done is kept for
// LastFailure() on the caller's thread (the writer's thread logs nothing). Destroying the writer
// finishes what was given first. Without a thread to be had, the work is done at once on the
// caller's.
class BackgroundFileWriter {
 public:
  explicit BackgroundFileWriter(std::filesystem::path file);
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  void Write(std::vector<std::uint8_t> bytes);
  void Remove();
  // Waits until everything given is done.
  void Flush();
  // Why the last write or removal that was done failed; nothing when it succeeded (or
  // none was done yet).
  std::optional<std::string> LastFailure();

 private:
  struct State;
  void Give(std::function<void(State&)> put);
  std::unique_ptr<State> state_;
  std::thread thread_;
};

}  // namespace gp
