#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace gp {
namespace {

struct LogRegistry {
  std::vector<LogCapture*> captures;
  bool echo = true;
};

LogRegistry& Registry() {
  static LogRegistry registry;
  return registry;
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& registry = Registry();
  if (registry.echo) {
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  for (LogCapture* capture : registry.captures) {
    capture->lines_.push_back({level, std::string(text)});
  }
}

void Log::SetEcho(bool echo) {
  Registry().echo = echo;
}

LogCapture::LogCapture() {
  Registry().captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& captures = Registry().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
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

std::size_t LogCapture::Count(std::string_view text) const {
  return static_cast<std::size_t>(std::count_if(
      lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

}  // namespace gp
