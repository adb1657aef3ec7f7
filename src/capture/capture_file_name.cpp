/*
 * Turns a moment in time into a picture's file name and finds a variant of it that is not taken.
 * CurrentLocalDateTime supplies the moment, FormatDateTime writes it by a culture's patterns,
 * CaptureFileName joins date and time and swaps the separators, and FreeFileName checks a name
 * against the folder. Only that last step looks at the disk; the formatting depends on its
 * arguments alone.
 */
#include "capture/capture_file_name.h"

#include <algorithm>
#include <ctime>
#include <system_error>

namespace gp {

namespace {

// The width is a minimum: Digits(5, 2) gives "05", while Digits(2024, 2) stays "2024". A minus
// sign is dropped.
std::string Digits(int value, std::size_t width) {
  std::string text = std::to_string(value < 0 ? -value : value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

int TwelveHour(int hour) {
  // Hours 0 and 12 both leave remainder 0 and become 12; 15 becomes 3.
  const int h = hour % 12;
  return h == 0 ? 12 : h;
}

// The value of a run of one pattern letter, or false when the letter is no field.
bool FieldText(char letter, std::size_t run, const LocalDateTime& when,
               const DateTimeCulture& culture, std::string& out) {
  const std::size_t width = std::min<std::size_t>(run, 2);
  switch (letter) {
    case 'y':
      // The year 2005 gives "5" for y, "05" for yy and "2005" for yyyy.
      out = run <= 2 ? Digits(when.year % 100, run) : Digits(when.year, run);
      return true;
    case 'M':
      out = Digits(when.month, width);
      return true;
    case 'd':
      out = Digits(when.day, width);
      return true;
    case 'H':
      out = Digits(when.hour, width);
      return true;
    case 'h':
      out = Digits(TwelveHour(when.hour), width);
      return true;
    case 'm':
      out = Digits(when.minute, width);
      return true;
    case 's':
      out = Digits(when.second, width);
      return true;
    case 't': {
      const std::string& designator = when.hour < 12 ? culture.amDesignator : culture.pmDesignator;
      out = run == 1 ? designator.substr(0, 1) : designator;
      return true;
    }
    default:
      return false;
  }
}

void ReplaceAll(std::string& text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
}

}  // namespace

LocalDateTime CurrentLocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0. Its seconds can reach 60 in a leap second,
  // so they are capped at 59.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

std::string FormatDateTime(const LocalDateTime& when, const std::string& pattern,
                           const DateTimeCulture& culture) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      // An unclosed quote copies the rest of the pattern; i then becomes size + 1, which still
      // ends the loop.
      const std::size_t close = pattern.find(c, i + 1);
      const std::size_t end = close == std::string::npos ? pattern.size() : close;
      out += pattern.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c)
      ++run;
    std::string field;
    if (FieldText(c, run, when, culture, field)) {
      out += field;
    } else {
      out.append(run, c);
    }
    i += run;
  }
  return out;
}

std::string CaptureFileName(const LocalDateTime& when, const DateTimeCulture& culture) {
  std::string text = FormatDateTime(when, culture.shortDatePattern, culture) + " " +
                     FormatDateTime(when, culture.longTimePattern, culture);
  // A slash would split the name into folders, and a colon is not allowed in Windows file names.
  ReplaceAll(text, '/', '_');
  ReplaceAll(text, ' ', '_');
  ReplaceAll(text, ':', '_');
  return "Image" + text + ".png";
}

std::string FreeFileName(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  // An error from exists counts as "not there", so the name is returned. Nothing is reserved: the
  // file has to be written before the next name is asked for.
  if (!std::filesystem::exists(folder / name, ec)) return name;
  const std::filesystem::path asPath(name);
  const std::string stem = asPath.stem().string();
  const std::string extension = asPath.extension().string();
  for (int n = 2;; ++n) {
    std::string candidate = stem + "_" + std::to_string(n) + extension;
    if (!std::filesystem::exists(folder / candidate, ec)) return candidate;
  }
}

}  // namespace gp
