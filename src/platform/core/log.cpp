/*
 * Passes each log line to the console and to the registered sinks. The level helpers all end in
 * Write, which prints to stderr if echo and the console level allow it, then calls each sink
 * whatever those settings are. Sinks, echo and level share one registry, which sink constructors
 * and destructors keep up to date.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace gp {
namespace {

struct LogRegistry {
  std::vector<LogSink*> sinks;
  bool echo = true;
  LogLevel consoleLevel = LogLevel::Warning;
};

// Built on first use, so a sink or a log call in another file's static initialisation finds it
// ready.
LogRegistry& Registry() {
  static LogRegistry registry;
  return registry;
}

// What a console line starts with: its level, except for info and status lines.
const char* ConsolePrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Info:
    case LogLevel::Status:
      break;
  }
  return "";
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Status:
      return "status";
  }
  return "info";
}

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}
void Log::Status(std::string_view text) {
  Write(LogLevel::Status, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& registry = Registry();
  if (registry.echo && ShownOnConsole(level)) {
    // The precision bounds the read, because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", ConsolePrefix(level), static_cast<int>(text.size()),
                 text.data());
  }
  // Sinks are called in the order they registered. A Take must not create or destroy a sink, as
  // that changes the vector being walked.
  for (LogSink* sink : registry.sinks)
    sink->Take(level, text);
}

void Log::SetEcho(bool echo) {
  Registry().echo = echo;
}

bool Log::echo() {
  return Registry().echo;
}

void Log::SetConsoleLevel(LogLevel level) {
  // Status is no threshold of its own: asked for, the console shows status lines only
  // beside errors, as it does at the error level.
  Registry().consoleLevel = level == LogLevel::Status ? LogLevel::Error : level;
}

LogLevel Log::ConsoleLevel() {
  return Registry().consoleLevel;
}

bool Log::ShownOnConsole(LogLevel level) {
  if (level == LogLevel::Status) return true;
  // Relies on the enum's order: at the Warning level (1), Info (0) stays hidden while Warning (1)
  // and Error (2) show.
  return static_cast<int>(level) >= static_cast<int>(Registry().consoleLevel);
}

LogSink::LogSink() {
  Registry().sinks.push_back(this);
}

LogSink::~LogSink() {
  auto& sinks = Registry().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), this), sinks.end());
}

void LogCapture::Take(LogLevel level, std::string_view text) {
  // The text is copied because the caller's view need not outlive the call.
  lines_.push_back({level, std::string(text)});
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const auto& line : lines_)
    texts.push_back(line.text);
  return texts;
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

// Matches whole lines exactly, not parts of them: "full" does not count a line reading "disk
// full".
std::size_t LogCapture::Count(std::string_view text) const {
  return static_cast<std::size_t>(std::count_if(
      lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

}  // namespace gp
