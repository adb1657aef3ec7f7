#pragma once
// The run's log file: every line of the log, at every level, written to "gempaint.log" in
// a folder (the persistent data folder), as a phone keeps an app's lines in its system log
// rather than on a screen. Opening it keeps the previous run's file beside it as
// "gempaint.previous.log". The file is bounded: once the next line would pass the limit, a
// last line says so and nothing more is written. Each line is flushed as it is written, so
// a run that ends abruptly leaves its lines behind.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace gp {

class LogFile final : public LogSink {
 public:
  static constexpr const char* kFileName = "gempaint.log";
  static constexpr const char* kPreviousFileName = "gempaint.previous.log";
  static constexpr std::uintmax_t kDefaultLimitBytes = 4u * 1024u * 1024u;
  // The smallest limit taken: room for the opening line, one line and the closing one.
  static constexpr std::uintmax_t kMinLimitBytes = 1024;

  // Opens the file in the folder, which must exist. On failure the sink takes lines and
  // drops them; Error() says why.
  explicit LogFile(const std::filesystem::path& folder,
                   std::uintmax_t limitBytes = kDefaultLimitBytes);
  ~LogFile() override;

  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& Path() const { return path_; }
  const std::string& Error() const { return error_; }
  // Whether the limit was reached (the last line of the file says so).
  bool Full() const { return full_; }
  std::uintmax_t BytesWritten() const { return written_; }

  void Take(LogLevel level, std::string_view text) override;

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  bool KeepPrevious(const std::filesystem::path& folder);
  // Writes the text whole or stops the file: a failed write ends the log, not the run.
  void Put(const std::string& text);

  std::filesystem::path path_;
  std::uintmax_t limit_;
  std::uintmax_t written_ = 0;
  bool full_ = false;
  std::string error_;
  std::unique_ptr<std::FILE, FileCloser> file_;
};

// "HH:MM:SS.mmm level   text\n", the time of day in local time.
std::string FormatLogFileLine(LogLevel level, std::string_view text);

}  // namespace gp
