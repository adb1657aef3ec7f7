// gempaint-board: prepares board templates from pictures and works on stored boards.
// The command line is read here; the commands live in painting/board_tool.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/common/board_preview.h"
#include "app/common/cli.h"
#include "painting/board_tool/board_commands.h"
#include "painting/colour_quantiser.h"

namespace {

using gp::app::OptionSpec;
using gp::app::ParsedOptions;

// One row of the command table. Run takes its parsing, help text and argument checks from here, so
// a row's wording and numbers affect behaviour.
struct Command {
  std::string usage;
  std::string summary;
  std::vector<OptionSpec> options;
  std::size_t positional;  // how many plain arguments it takes
};

const std::vector<OptionSpec> kCommon = {
    {"--content", "DIR",
     "content folder with the templates (default: $GEMPAINT_CONTENT, else the game's installed "
     "content, else the source tree's content/)"},
    {"--verbose", "", "echo the engine log, every builder line included, on stderr"},
    {"--quiet", "", "print nothing but errors and a query's answer (info, suggest-merges)"},
    {"--help", "", "show this help"},
};

// Works on its own copy of the list and appends the shared options, so the command's specific ones
// stay in front.
std::vector<OptionSpec> WithCommon(std::vector<OptionSpec> own) {
  own.insert(own.end(), kCommon.begin(), kCommon.end());
  return own;
}

// Built on the first call, which comes from Run, so kCommon is already initialised when the rows
// copy it. The map orders its keys, so the general help lists commands alphabetically, whatever
// the order here.
const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"prepare",
       {"gempaint-board prepare PICTURE -o BOARD.board|BOARD.json [options]",
        "builds a board from a picture (PNG or JPEG; one cube per pixel, at most 256 x 256, "
        "after the optional downscaling and colour reduction) and runs the colour and reference "
        "passes",
        WithCommon(
            {{"-o", "BOARD.board",
              "where to store the prepared board: NAME.board in the compact form, NAME.json as "
              "JSON text (required)"},
             {"--name", "NAME", "the board's name (default: the picture's file name)"},
             {"--phone-case", "", "build a phone-case board (cubes look back at the picture)"},
             {"--cube-size", "S", "world size of one cube (default 1)"},
             {"--position", "X,Y,Z", "the board's position (default 0,0,0)"},
             {"--rotation", "X,Y,Z", "the board's rotation, Euler degrees (default 0,0,0)"},
             {"--size", "WxH", "downscale the picture to W x H first (area average, linear light)"},
             {"--width", "W", "downscale to W pixels wide first, keeping the aspect ratio"},
             {"--colours", "N", "reduce to at most N colours (1 to 256, CIELAB k-means) first"},
             {"--seed", "N",
              "seed of the colour reduction and the random gem template per group (default 1)"}}),
        1}},
      {"quantise",
       {"gempaint-board quantise PICTURE -o OUT.png [--size WxH | --width W] [--colours N] "
        "[options]",
        "writes the picture that prepare with the same options builds its board from (PNG or "
        "JPEG in, PNG out)",
        WithCommon(
            {{"-o", "OUT.png", "where to write the reduced picture (required)"},
             {"--size", "WxH", "downscale the picture to W x H (area average, linear light)"},
             {"--width", "W", "downscale to W pixels wide, keeping the aspect ratio"},
             {"--colours", "N", "reduce to at most N colours (1 to 256, CIELAB k-means)"},
             {"--seed", "N", "seed of the colour reduction (default 1)"}}),
        1}},
      {"convert",
       {"gempaint-board convert BOARD -o OUT.json|OUT.board [options]",
        "stores a board (either form) again as JSON text (OUT.json) or in the compact form "
        "(OUT.board)",
        WithCommon({{"-o", "OUT.json", "where to store the board (required)"}}), 1}},
      {"merge",
       {"gempaint-board merge BOARD.json --parent P --groups G1,G2,... -o OUT.json [options]",
        "folds groups into a parent group and renumbers every label to its group's new index",
        WithCommon(
            {{"--parent", "P", "index of the group that receives the blocks (required)"},
             {"--groups", "G1,G2,...", "indexes of the groups to fold in, ascending (required)"},
             {"-o", "OUT.json", "where to store the merged board (required)"}}),
        1}},
      {"suggest-merges",
       {"gempaint-board suggest-merges BOARD.json [--max-distance D] [options]",
        "lists pairs of groups with perceptually close colours (CIEDE2000), nearest first, as "
        "\"A B DISTANCE #RRGGBBAA #RRGGBBAA\"; pairs that differ in alpha are left out",
        WithCommon({{"--max-distance", "D", "largest CIEDE2000 difference listed (default 10)"}}),
        1}},
      {"info",
       {"gempaint-board info BOARD.json [options]",
        "prints the board's name, cube count, ad interval and groups as one JSON object", kCommon,
        1}},
      {"reveal",
       {"gempaint-board reveal BOARD.json -o PREVIEW.png [--size WxH] [options]",
        "runs the board reveal (every gem shown, every marker hidden) and draws the revealed "
        "board from above into a PNG; with -o OUT.json it stores the revealed board instead",
        WithCommon({{"-o", "PREVIEW.png", "where to write the preview (required)"},
                    {"--size", "WxH", "size of the picture in pixels (default 1080x1920)"}}),
        1}},
      {"make-templates",
       {"gempaint-board make-templates [--content DIR]",
        "writes the gem, block marker and stick templates and the marker sprite", kCommon, 0}},
  };
  return commands;
}

void PrintToolHelp(std::ostream& out) {
  out << "usage: gempaint-board COMMAND [arguments] (gempaint-board COMMAND --help for its "
         "options)\n\ncommands:\n";
  for (const auto& [name, command] : Commands()) {
    // Pads names to 16 columns: "info" gets 12 spaces, and a name of 16 characters or more still
    // gets one, which also keeps the unsigned subtraction from wrapping.
    out << "  " << name << std::string(name.size() < 16 ? 16 - name.size() : 1, ' ')
        << command.summary << "\n";
  }
  out << "\n  --help          show this help and exit\n"
         "  --version       print the name and version and exit\n";
  out << "\nExit codes: 0 done, 1 bad input (nothing written), 2 bad command line.\n";
}

// Returns the exit code for a bad command line, so a caller can report and leave in one statement.
int UsageError(const std::string& command, const std::string& message) {
  std::cerr << "gempaint-board " << command << ": " << message << " (see gempaint-board " << command
            << " --help)\n";
  return 2;
}

// An absent option counts as success and leaves value as the caller set it, which is how defaults
// work. T is deduced from both value and parse, so the variable must have exactly the parser's
// output type; that is why callers read into wide locals and narrow them afterwards.
template <class T>
bool ReadOption(const ParsedOptions& parsed, const std::string& name, T& value,
                bool (*parse)(std::string_view, T&, std::string*), std::string& error) {
  auto text = parsed.Get(name);
  if (!text) return true;
  std::string why;
  if (parse(*text, value, &why)) return true;
  error = "option " + name + ": " + why;
  return false;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  // Needed before the split: npos + 1 wraps to 0, so without an x both substr calls would return
  // the whole text and "64" would pass as 64 by 64.
  if (x == std::string::npos) return false;
  std::int64_t w = 0, h = 0;
  if (!gp::board::ParseWhole(text.substr(0, x), w, nullptr) ||
      !gp::board::ParseWhole(text.substr(x + 1), h, nullptr))
    return false;
  // Compared while still 64-bit, so the casts below cannot lose anything. The outputs are written
  // only after both sides pass, so a refused size leaves the caller's values alone.
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// --size, --width, --colours and --seed of prepare and quantise. Returns "" or the
// usage error.
std::string ReadReduction(const ParsedOptions& parsed, gp::board::PictureReduction& reduction,
                          std::uint32_t& seed) {
  using gp::board::kMaxPictureSide;
  const std::string sides = "each side 1 to " + std::to_string(kMaxPictureSide);
  // Both options set the width, so giving the two together would leave it unclear which one
  // counts.
  if (parsed.Has("--size") && parsed.Has("--width"))
    return "options --size and --width: give one of them";
  if (auto size = parsed.Get("--size")) {
    const auto x = size->find('x');
    std::int64_t w = 0, h = 0;
    // The missing-x test leads the chain for the same reason as in ParseSize. The limits differ
    // from there: a picture side may be as small as 1 and as large as kMaxPictureSide.
    if (x == std::string::npos || !gp::board::ParseWhole(size->substr(0, x), w, nullptr) ||
        !gp::board::ParseWhole(size->substr(x + 1), h, nullptr) || w < 1 || h < 1 ||
        w > kMaxPictureSide || h > kMaxPictureSide)
      return "option --size: expected WxH with " + sides + ", not '" + *size + "'";
    reduction.width = static_cast<int>(w);
    reduction.height = static_cast<int>(h);
  }
  if (auto width = parsed.Get("--width")) {
    std::int64_t w = 0;
    if (!gp::board::ParseWhole(*width, w, nullptr) || w < 1 || w > kMaxPictureSide)
      return "option --width: expected a whole number 1 to " + std::to_string(kMaxPictureSide) +
             ", not '" + *width + "'";
    // Only the width is written; the height keeps the value the reduction started with.
    reduction.width = static_cast<int>(w);
  }
  if (auto colours = parsed.Get("--colours")) {
    std::int64_t n = 0;
    if (!gp::board::ParseWhole(*colours, n, nullptr) || n < 1 || n > gp::kMaxQuantisedColours)
      return "option --colours: expected a whole number 1 to " +
             std::to_string(gp::kMaxQuantisedColours) + ", not '" + *colours + "'";
    reduction.colours = static_cast<int>(n);
  }
  std::int64_t value = 1;
  std::string error;
  if (!ReadOption(parsed, "--seed", value, gp::board::ParseWhole, error)) return error;
  // The largest seed accepted is 4294967295. The test has to precede the cast, which would turn
  // 4294967296 into 0 and -1 into 4294967295.
  if (value < 0 || value > 0xFFFFFFFFll) return "option --seed: out of range";
  seed = static_cast<std::uint32_t>(value);
  return "";
}

// Standard output dropped while this lives, when asked (--quiet's confirmations).
class QuietStdout {
 public:
  // A null buffer puts the stream in a bad state, so everything written to it is dropped. When not
  // quiet, saved_ stays null and the destructor has nothing to restore.
  explicit QuietStdout(bool quiet) : saved_(quiet ? std::cout.rdbuf(nullptr) : nullptr) {}
  // Runs on each return path out of Run, so standard output works again afterwards without any
  // branch having to restore it.
  ~QuietStdout() {
    if (saved_) {
      std::cout.rdbuf(saved_);
      std::cout.clear();
    }
  }
  // A copy would hold the same saved buffer and restore it too early, when the first of the two is
  // destroyed.
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  std::streambuf* saved_;
};

// Answers the tool-wide flags first, then finds the command's row, parses against it and applies
// the checks common to all commands. After that one branch per command fills a request and passes
// it on; what the command function returns becomes the exit code.
int Run(int argc, char** argv) {
  if (argc < 2) {
    // No command at all is a usage error, so the help goes to stderr with code 2; help that was
    // asked for goes to stdout with code 0.
    PrintToolHelp(std::cerr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintToolHelp(std::cout);
    return 0;
  }
  if (name == "--version") {
    std::cout << gp::app::VersionText("gempaint-board");
    return 0;
  }
  auto found = Commands().find(name);
  if (found == Commands().end()) {
    std::cerr << "gempaint-board: unknown command \"" << name << "\" (see gempaint-board --help)\n";
    return 2;
  }
  const Command& command = found->second;
  // Parsing starts at index 2, past the program name and the command name.
  const ParsedOptions parsed = gp::app::ParseOptions(argc, argv, 2, command.options);
  if (!parsed.error.empty()) return UsageError(name, parsed.error);
  // Answered before the argument and required-option checks, so "prepare --help" works without a
  // picture or -o.
  if (parsed.Has("--help")) {
    std::cout << gp::app::FormatHelp(command.usage, command.options) << "\n"
              << command.summary << "\n";
    return 0;
  }
  // An exact count, so surplus arguments are refused as well: make-templates takes 0, the others
  // 1.
  if (parsed.positional.size() != command.positional)
    return UsageError(name, "expected " + std::to_string(command.positional) +
                                " file argument(s), got " +
                                std::to_string(parsed.positional.size()));
  for (const auto& option : command.options) {
    // The help text doubles as the rule: an option is mandatory when its help contains
    // "(required)". Rewording that text would drop the check, and the branches below dereference
    // parsed.Get("-o") without testing it because this loop has already refused a missing one.
    const bool required = option.help.find("(required)") != std::string::npos;
    if (required && !parsed.Has(option.name))
      return UsageError(name, "option " + option.name + " is required");
  }

  if (parsed.Has("--verbose") && parsed.Has("--quiet"))
    return UsageError(name, "choose one of --verbose and --quiet");
  // info and suggest-merges keep their standard output because the answer they print there is
  // their whole purpose. The object needs a name: an unnamed temporary would restore the stream at
  // the end of this statement. Errors go to stderr and are not affected.
  const QuietStdout quiet(parsed.Has("--quiet") && name != "info" && name != "suggest-merges");
  gp::board::ToolSettings settings;
  settings.contentDir = parsed.Get("--content").value_or("");
  settings.verbose = parsed.Has("--verbose");
  std::string error;
  if (name == "prepare") {
    gp::board::PrepareRequest request;
    request.picture = parsed.positional[0];
    request.output = *parsed.Get("-o");
    request.name = parsed.Get("--name").value_or("");
    request.phoneCase = parsed.Has("--phone-case");
    // A double because ParseNumber writes one; it becomes a float once all the options have been
    // read. The 1 is the default that stays when --cube-size is absent.
    double cubeSize = 1;
    if (!ReadOption(parsed, "--cube-size", cubeSize, gp::board::ParseNumber, error) ||
        !ReadOption(parsed, "--position", request.position, gp::board::ParseVec3, error) ||
        !ReadOption(parsed, "--rotation", request.rotationEuler, gp::board::ParseVec3, error))
      return UsageError(name, error);
    // Returns its message instead of printing it, so prepare and quantise can share it and each
    // report under its own name.
    error = ReadReduction(parsed, request.reduction, request.seed);
    if (!error.empty()) return UsageError(name, error);
    request.cubeSize = static_cast<float>(cubeSize);
    return gp::board::Prepare(request, settings, std::cout, std::cerr);
  }
  if (name == "quantise") {
    gp::board::QuantiseRequest request;
    request.picture = parsed.positional[0];
    request.output = *parsed.Get("-o");
    // The comparison is exact, so "OUT.PNG" is refused too. It comes before any work on the
    // picture.
    if (request.output.extension() != ".png")
      return UsageError(name, "option -o: the reduced picture is written as a .png file");
    error = ReadReduction(parsed, request.reduction, request.seed);
    if (!error.empty()) return UsageError(name, error);
    return gp::board::Quantise(request, settings, std::cout, std::cerr);
  }
  if (name == "merge") {
    gp::board::MergeRequest request;
    request.board = parsed.positional[0];
    request.output = *parsed.Get("-o");
    std::int64_t parent = 0;
    if (!ReadOption(parsed, "--parent", parent, gp::board::ParseWhole, error) ||
        !ReadOption(parsed, "--groups", request.groups, gp::board::ParseIndexList, error))
      return UsageError(name, error);
    // This only keeps the cast to int in range. It says nothing about whether the group exists: -5
    // passes here.
    if (parent < -1'000'000'000 || parent > 1'000'000'000)
      return UsageError(name, "option --parent: out of range");
    request.parent = static_cast<int>(parent);
    return gp::board::Merge(request, settings, std::cout, std::cerr);
  }
  if (name == "suggest-merges") {
    double distance = 10;
    if (!ReadOption(parsed, "--max-distance", distance, gp::board::ParseNumber, error))
      return UsageError(name, error);
    return gp::board::SuggestMerges(parsed.positional[0], distance, settings, std::cout, std::cerr);
  }
  if (name == "convert")
    return gp::board::Convert(parsed.positional[0], *parsed.Get("-o"), settings, std::cout,
                              std::cerr);
  if (name == "info") return gp::board::Info(parsed.positional[0], settings, std::cout, std::cerr);
  if (name == "reveal") {
    const std::filesystem::path output = *parsed.Get("-o");
    // Any extension but .png selects storing the board instead of drawing it. A pixel size means
    // nothing there, so --size is refused rather than silently ignored.
    if (output.extension() != ".png") {
      if (parsed.Has("--size")) return UsageError(name, "option --size: only for a .png preview");
      return gp::board::Reveal(parsed.positional[0], output, settings, std::cout, std::cerr);
    }
    gp::app::PreviewRequest request;
    request.board = parsed.positional[0];
    request.output = output;
    // Without --size the request keeps the width and height it was constructed with.
    if (auto size = parsed.Get("--size")) {
      if (!ParseSize(*size, request.width, request.height))
        return UsageError(
            name, "option --size: expected WxH with each side 16 to 8192, not '" + *size + "'");
    }
    return gp::app::RevealPreview(request, settings, std::cout, std::cerr);
  }
  // Reached by make-templates alone: the name is known to be in the table, and each other command
  // has returned above. A new row in the table needs its own branch before this line, or it would
  // write the templates.
  return gp::board::MakeTemplates(settings, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  return Run(argc, argv);
}
