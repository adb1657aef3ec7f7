#pragma once
// Where a run of the game writes its lines: every line of the log to the log file in the
// data folder, and to the console the warnings, the errors and the status lines (or more
// with --log info). The run says where its folders and its log file are, each path with
// what it is.
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/log_file.h"

namespace gp::app {

// --log's value: "info", "warning" or "error"; false for anything else.
bool ParseConsoleLevel(const std::string& text, LogLevel& level);

// The console level and the log file of one run, while this lives; the console level
// before it comes back after it. The data folder is made if it is not there. Opening the
// file writes the status lines "data folder: ..." and "log file: ...", or a warning saying
// why there is no log file.
class RunLog {
 public:
  RunLog(LogLevel consoleLevel, const std::filesystem::path& dataFolder,
         std::uintmax_t limitBytes = LogFile::kDefaultLimitBytes);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  const LogFile& File() const { return file_; }

 private:
  static const std::filesystem::path& MadeFolder(const std::filesystem::path& folder);

  LogLevel previousConsoleLevel_;
  LogFile file_;
};

}  // namespace gp::app
