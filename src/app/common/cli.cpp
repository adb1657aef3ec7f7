/*
 * Splits a command line into named values and positional arguments, guided by a table of option
 * specs, and prints help from the same kind of table. Parsing stops at the first error and reports
 * it as text in the result, so callers test error before they use the rest.
 */
#include "app/common/cli.h"

#include <algorithm>
#include <sstream>

namespace gp::app {

bool ParsedOptions::Has(const std::string& name) const {
  return std::any_of(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
}

std::optional<std::string> ParsedOptions::Get(const std::string& name) const {
  // Searched from the back, so the last of repeated options wins: "--frames 5 --frames 9" gives
  // "9". A flag that is present gives an empty string, not nullopt.
  for (auto it = values.rbegin(); it != values.rend(); ++it) {
    if (it->first == name) return it->second;
  }
  return std::nullopt;
}

ParsedOptions ParseOptions(int argc, char** argv, int first, const std::vector<OptionSpec>& specs) {
  ParsedOptions parsed;
  for (int i = first; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-' || arg == "-") {
      parsed.positional.push_back(arg);
      continue;
    }
    std::string value;
    bool hasInlineValue = false;
    // Only the first '=' splits, so "--board=a=b" has the value "a=b". An inline value may be
    // empty and still counts as given.
    if (auto eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInlineValue = true;
    }
    if (arg == "-h") arg = "--help";
    auto option =
        std::find_if(specs.begin(), specs.end(), [&](const auto& s) { return s.name == arg; });
    if (option == specs.end()) {
      parsed.error = "unknown option " + arg;
      return parsed;
    }
    if (!option->argument.empty() && !hasInlineValue) {
      if (i + 1 >= argc) {
        parsed.error = "option " + arg + " needs a value (" + option->argument + ")";
        return parsed;
      }
      // The next argument is taken whatever it looks like, so "--seed -1" passes "-1" on as the
      // value.
      value = argv[++i];
    } else if (option->argument.empty() && hasInlineValue) {
      parsed.error = "option " + arg + " takes no value";
      return parsed;
    }
    parsed.values.emplace_back(arg, value);
  }
  return parsed;
}

std::string FormatHelp(const std::string& usage, const std::vector<OptionSpec>& specs) {
  std::ostringstream out;
  out << "usage: " << usage << "\n\noptions:\n";
  for (const auto& option : specs) {
    std::string left = "  " + option.name + (option.argument.empty() ? "" : " " + option.argument);
    out << left;
    // Help starts at column 26: "  --frames N" has 12 characters and gets 14 spaces. Left parts of
    // 26 or more put the help on the next line.
    if (left.size() < 26)
      out << std::string(26 - left.size(), ' ');
    else
      out << "\n" << std::string(26, ' ');
    out << option.help << "\n";
  }
  return out.str();
}

std::string Version() {
  return GEMPAINT_VERSION;
}

std::string VersionText(const std::string& program) {
  return program + " " + Version() + "\n";
}

}  // namespace gp::app
