// Option values of the board tool's command line.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "painting/board_tool/board_commands.h"

namespace gp::board {
namespace {

// Returns one part more than there are commas, empty parts included: "1,,2" gives "1", "" and "2",
// and empty text gives one empty part. Callers refuse the empty ones. The parts are views into
// text and must not outlive it.
std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

// Succeeds only if the whole text is consumed: "12x" stops at the x, and " 12", "+12" or a number
// beyond 64 bits fails too. On failure out keeps its old value.
bool ParseWhole(std::string_view text, std::int64_t& out, std::string* error) {
  std::int64_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
    if (error) *error = "\"" + std::string(text) + "\" is not a whole number";
    return false;
  }
  out = value;
  return true;
}

bool ParseNumber(std::string_view text, double& out, std::string* error) {
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double value = copy.empty() ? 0 : std::strtod(copy.c_str(), &end);
  // The end test refuses trailing characters; the isfinite test refuses "inf", "nan" and overflow
  // such as "1e999".
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
    if (error) *error = "\"" + copy + "\" is not a finite number";
    return false;
  }
  out = value;
  return true;
}

bool ParseIndexList(std::string_view text, std::vector<int>& out, std::string* error) {
  std::vector<int> values;
  for (std::string_view part : SplitCommas(text)) {
    std::int64_t value = 0;
    // The sign test also refuses "-0", which ParseWhole would accept. The upper limit keeps the
    // value within int for the cast below.
    if (part.empty() || part.front() == '-' || part.front() == '+' ||
        !ParseWhole(part, value, nullptr) || value > 1'000'000'000) {
      if (error)
        *error = "\"" + std::string(text) +
                 "\" is not a list of group indexes (whole numbers 0 or more, separated by commas)";
      return false;
    }
    values.push_back(static_cast<int>(value));
  }
  out = std::move(values);
  return true;
}

bool ParseVec3(std::string_view text, Vec3& out, std::string* error) {
  const auto parts = SplitCommas(text);
  Vec3 value(0);
  bool ok = parts.size() == 3;
  for (std::size_t k = 0; ok && k < 3; ++k) {
    double component = 0;
    // Checked again as a float, since 1e39 is finite as a double but too large for a float
    // component.
    ok = ParseNumber(parts[k], component, nullptr) && std::isfinite(static_cast<float>(component));
    value[static_cast<int>(k)] = static_cast<float>(component);
  }
  if (!ok) {
    if (error) *error = "\"" + std::string(text) + "\" is not three numbers x,y,z";
    return false;
  }
  out = value;
  return true;
}

}  // namespace gp::board
