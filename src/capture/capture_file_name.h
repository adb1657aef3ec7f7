#pragma once
// The names of the gallery's picture files: "Image" followed by the capture's local
// date and time as the culture writes it (its short date pattern, a space, its long
// time pattern), with every "/", space and ":" turned into "_", then ".png".
//
// The game always names its files in the invariant form (month/day/year
// hours:minutes:seconds, two digits each and four for the year, 24-hour clock), so a
// name never depends on the machine's locale:
//   26 December 2024, 15:05:09  ->  "Image12_26_2024_15_05_09.png"
#include <filesystem>
#include <string>

namespace gp {

struct LocalDateTime {
  int year = 1;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;
};

// The system's clock in its local time zone.
LocalDateTime CurrentLocalDateTime();

// How a culture writes a date and a time, in the pattern letters of .NET's date-time
// formats: yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, tt, t; text in single or
// double quotes and any other character are copied as they stand.
struct DateTimeCulture {
  std::string shortDatePattern = "MM/dd/yyyy";
  std::string longTimePattern = "HH:mm:ss";
  std::string amDesignator = "AM";
  std::string pmDesignator = "PM";

  static DateTimeCulture Invariant() { return {}; }
};

// The date and time in one pattern of the culture.
std::string FormatDateTime(const LocalDateTime& when, const std::string& pattern,
                           const DateTimeCulture& culture);

// "Image{date time}.png" with "/", " " and ":" replaced by "_".
std::string CaptureFileName(const LocalDateTime& when,
                            const DateTimeCulture& culture = DateTimeCulture::Invariant());

// `name` when no file of that name is in the folder, else the first of "stem_2.png",
// "stem_3.png", ... that is free, so a second capture within the same second keeps
// the first picture.
std::string FreeFileName(const std::filesystem::path& folder, const std::string& name);

}  // namespace gp
