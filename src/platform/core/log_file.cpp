/*
 * Writes log lines to a size-limited file and sets the previous run's file aside first. The
 * constructor renames the old file, creates a new one and writes a heading; Take then formats each
 * line, checks it against the limit and passes it to Put. Put alone writes and counts bytes, and
 * on failure it closes the file, after which later lines are dropped.
 */
#include "platform/core/log_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>

namespace gp {
namespace {

// Room kept for the closing line, which is far shorter.
constexpr std::uintmax_t kClosingRoom = 160;
// A longer line is cut in the file (the captures and the console get it whole), so that one
// huge line does not fill the file.
constexpr std::size_t kMaxLineBytes = 16 * 1024;

std::tm LocalTime(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

// A negative millisecond count leaves the fraction out; 7 is appended as ".007".
std::string Formatted(const char* format, const std::tm& time, int milliseconds = -1) {
  char buffer[64];
  std::size_t length = std::strftime(buffer, sizeof buffer, format, &time);
  if (milliseconds >= 0)
    length += static_cast<std::size_t>(
        std::snprintf(buffer + length, sizeof buffer - length, ".%03d", milliseconds));
  return std::string(buffer, length);
}

std::string ErrnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

}  // namespace

std::string FormatLogFileLine(LogLevel level, std::string_view text) {
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch = now.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
  // Taking off the whole seconds leaves a remainder of 0 to 999.
  const int milliseconds = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count());
  std::string line =
      Formatted("%H:%M:%S", LocalTime(static_cast<std::time_t>(seconds.count())), milliseconds);
  line += ' ';
  const std::string_view name = LogLevelName(level);
  line += name;
  // Pads the level to eight columns so the texts line up: "info" gets four spaces, "warning" one.
  line.append(name.size() < 8 ? 8 - name.size() : 1, ' ');
  // A text of 16,400 bytes keeps its first 16,384 and ends in " [... 16 bytes more]".
  if (text.size() > kMaxLineBytes) {
    line += text.substr(0, kMaxLineBytes);
    line += " [... " + std::to_string(text.size() - kMaxLineBytes) + " bytes more]";
  } else {
    line += text;
  }
  line += '\n';
  return line;
}

LogFile::LogFile(const std::filesystem::path& folder, std::uintmax_t limitBytes)
    : path_(folder / kFileName), limit_(std::max(limitBytes, kMinLimitBytes)) {
  if (!KeepPrevious(folder)) return;
  // The "x" mode makes opening fail if the path exists, so a file that appeared after the rename
  // is not overwritten.
  file_.reset(std::fopen(path_.c_str(), "wx"));
  if (!file_) {
    error_ = "cannot be written: " + ErrnoText();
    return;
  }
  Put("gempaint log of " + Formatted("%Y-%m-%d %H:%M:%S", LocalTime(std::time(nullptr))) +
      " (local time)\n");
}

LogFile::~LogFile() = default;

bool LogFile::KeepPrevious(const std::filesystem::path& folder) {
  std::error_code error;
  // Does not follow links, so a symbolic link at the path is refused below as not a regular file.
  const auto status = std::filesystem::symlink_status(path_, error);
  // Tested before the error code, which may also be set when the file is simply missing.
  if (status.type() == std::filesystem::file_type::not_found) return true;
  if (error) {
    error_ = "cannot be looked at: " + error.message();
    return false;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    error_ = "is there and is not a regular file";
    return false;
  }
  const auto previous = folder / kPreviousFileName;
  std::filesystem::rename(path_, previous, error);
  if (error) {
    // Writing over the last run's lines would lose them: no log file this time.
    error_ = "cannot keep the previous run's log as " + previous.string() + ": " + error.message();
    return false;
  }
  return true;
}

void LogFile::Take(LogLevel level, std::string_view text) {
  if (!file_ || full_) return;
  const std::string line = FormatLogFileLine(level, text);
  // At the 1,024-byte limit, lines are taken while the total stays within 864, leaving 160 for the
  // closing line. That line goes straight to Put, past this check.
  if (written_ + line.size() + kClosingRoom > limit_) {
    full_ = true;
    Put(FormatLogFileLine(LogLevel::Warning, "log file: full at " + std::to_string(limit_) +
                                                 " bytes; the lines after this one are not kept"));
    return;
  }
  Put(line);
}

void LogFile::Put(const std::string& text) {
  if (!file_) return;
  // The flush counts as part of the write, since fwrite may only have filled the buffer.
  if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size() ||
      std::fflush(file_.get()) != 0) {
    // The reason is read before the file is closed, because closing can change errno.
    error_ = "stopped: " + ErrnoText();
    file_.reset();
    return;
  }
  written_ += text.size();
}

}  // namespace gp
