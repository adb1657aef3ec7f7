#include "app/common/run_log.h"

#include <system_error>

namespace gp::app {

bool ParseConsoleLevel(const std::string& text, LogLevel& level) {
  if (text == "info") {
    level = LogLevel::Info;
  } else if (text == "warning") {
    level = LogLevel::Warning;
  } else if (text == "error") {
    level = LogLevel::Error;
  } else {
    return false;
  }
  return true;
}

const std::filesystem::path& RunLog::MadeFolder(const std::filesystem::path& folder) {
  // A folder that cannot be made shows as a log file that cannot be written, below; the
  // engine reports the folder itself.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

RunLog::RunLog(LogLevel consoleLevel, const std::filesystem::path& dataFolder,
               std::uintmax_t limitBytes)
    : previousConsoleLevel_(Log::ConsoleLevel()), file_(MadeFolder(dataFolder), limitBytes) {
  Log::SetConsoleLevel(consoleLevel);
  Log::Status("data folder: " + dataFolder.string());
  if (file_.IsOpen()) {
    Log::Status("log file: " + file_.Path().string());
  } else {
    Log::Warning("log file: " + file_.Path().string() + " " + file_.Error() +
                 "; this run keeps no log file");
  }
}

RunLog::~RunLog() {
  Log::SetConsoleLevel(previousConsoleLevel_);
}

}  // namespace gp::app
