#pragma once
// Command-line options shared by the executables.
#include <optional>
#include <string>
#include <vector>

namespace gp::app {

struct OptionSpec {
  std::string name;      // "--frames"
  std::string argument;  // "N", or empty for a flag
  std::string help;
};

struct ParsedOptions {
  std::vector<std::pair<std::string, std::string>> values;  // option name, argument
  std::vector<std::string> positional;
  std::string error;  // empty when the command line is valid

  bool Has(const std::string& name) const;
  std::optional<std::string> Get(const std::string& name) const;
};

// Reads argv[first..] against the specs. Unknown options and missing arguments set
// error; "--name=value" and "--name value" are both accepted.
ParsedOptions ParseOptions(int argc, char** argv, int first, const std::vector<OptionSpec>& specs);
std::string FormatHelp(const std::string& usage, const std::vector<OptionSpec>& specs);

// The project's version ("0.1.0").
std::string Version();
// What --version prints, in the GNU form: "<program> <version>" on the first line.
std::string VersionText(const std::string& program);

}  // namespace gp::app
