#pragma once
// The engine log. Every line goes to each sink that is listening: the captures that tests
// read line by line, and the run's log file (log_file.h). The console (stderr) shows a
// line when its level is at or above the console level, warnings by default; status lines,
// which say where a run stands (its display, its sound output, its folders), always show.
#include <string>
#include <string_view>
#include <vector>

namespace gp {

enum class LogLevel { Info, Warning, Error, Status };

// "info", "warning", "error" or "status".
std::string_view LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Status(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // When false, nothing is printed; the sinks still get every line (quiet tests and tools).
  static void SetEcho(bool echo);
  static bool echo();
  // The least level the console shows (Info, Warning or Error); status lines always show.
  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();
  // Whether a line of this level is printed, echo aside.
  static bool ShownOnConsole(LogLevel level);
};

// A receiver of every line written while it lives. Sinks register on construction and
// leave on destruction, so one is never called once it is gone.
class LogSink {
 public:
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;
  virtual void Take(LogLevel level, std::string_view text) = 0;

 protected:
  LogSink();
  virtual ~LogSink();
};

// Collects every line written while it lives. Captures nest; each sees all lines.
class LogCapture final : public LogSink {
 public:
  LogCapture() = default;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view text) const;
  std::size_t Count(std::string_view text) const;
  void Clear() { lines_.clear(); }
  void Take(LogLevel level, std::string_view text) override;

 private:
  std::vector<LogLine> lines_;
};

}  // namespace gp
