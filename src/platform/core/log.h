#pragma once
// The engine log: info, warning and error lines go to stderr and to any capture that
// is listening (tests read the captured lines one by one).
#include <string>
#include <string_view>
#include <vector>

namespace gp {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // When false, lines are only captured, not printed (quiet tests and tools).
  static void SetEcho(bool echo);
};

// Collects every line written while it lives. Captures nest; each sees all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view text) const;
  std::size_t Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace gp
