#pragma once
// The commands of the board tool (gempaint-board), callable in-process. Each builds its
// own content-editing engine (objects and physics, no component hooks), reports on
// `out` and `err`, and returns the process exit code: 0 on success, 1 for bad input
// (one clear line on err, nothing written). Boards are read in either form (the compact
// form or JSON text, told apart by their first bytes) and stored in the form the output's
// name asks for: NAME.board compact, NAME.json as JSON text.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "painting/board_tool/picture_reduction.h"
#include "platform/engine.h"

namespace gp::board {

// The largest picture a board is prepared from, per side (one cube per pixel).
inline constexpr int kMaxPictureSide = 256;

struct ToolSettings {
  std::filesystem::path contentDir;  // empty: the engine's default content folder
  bool verbose = false;              // echo the engine log (every builder line) on stderr
};

struct PrepareRequest {
  std::filesystem::path picture;
  std::filesystem::path output;
  std::string name;  // empty: the picture's file name without extension
  bool phoneCase = false;
  float cubeSize = 1;
  Vec3 position{0};
  Vec3 rotationEuler{0};
  PictureReduction reduction;  // downscaling and colour reduction before the passes
  std::uint32_t seed = 1;      // for the colour clustering and the gem template of each group
};

struct QuantiseRequest {
  std::filesystem::path picture;
  std::filesystem::path output;  // a PNG
  PictureReduction reduction;
  std::uint32_t seed = 1;
};

struct MergeRequest {
  std::filesystem::path board;
  std::filesystem::path output;
  int parent = 0;
  std::vector<int> groups;
};

int Prepare(const PrepareRequest& request, const ToolSettings& settings, std::ostream& out,
            std::ostream& err);
// Writes the picture that `prepare` with the same reduction and seed would build its
// board from, as a PNG, so the author can look at it first.
int Quantise(const QuantiseRequest& request, const ToolSettings& settings, std::ostream& out,
             std::ostream& err);
// Shade merging, then every label renumbered to its group's new index.
int Merge(const MergeRequest& request, const ToolSettings& settings, std::ostream& out,
          std::ostream& err);
// Pairs of groups of the same alpha whose colours are within maxDistance (CIEDE2000),
// nearest first, one per line: "A B DISTANCE #RRGGBBAA #RRGGBBAA".
int SuggestMerges(const std::filesystem::path& board, double maxDistance,
                  const ToolSettings& settings, std::ostream& out, std::ostream& err);
// One JSON object describing the board and its groups.
int Info(const std::filesystem::path& board, const ToolSettings& settings, std::ostream& out,
         std::ostream& err);
// Stores a copy of the board with every gem shown and every marker hidden.
int Reveal(const std::filesystem::path& board, const std::filesystem::path& output,
           const ToolSettings& settings, std::ostream& out, std::ostream& err);
// Stores the board again in the form its output name asks for: NAME.board compact, any
// other name (NAME.json) as JSON text. Either form is read, whatever its name.
int Convert(const std::filesystem::path& board, const std::filesystem::path& output,
            const ToolSettings& settings, std::ostream& out, std::ostream& err);
// Writes the gem, marker and stick templates and the marker sprite into the content
// folder.
int MakeTemplates(const ToolSettings& settings, std::ostream& out, std::ostream& err);

// Option values: "2,4,7" (decimal integers 0 or more), "x,y,z" (three finite numbers),
// a finite number, a whole number. False with a reason for anything else.
bool ParseIndexList(std::string_view text, std::vector<int>& out, std::string* error);
bool ParseVec3(std::string_view text, Vec3& out, std::string* error);
bool ParseNumber(std::string_view text, double& out, std::string* error);
bool ParseWhole(std::string_view text, std::int64_t& out, std::string* error);

}  // namespace gp::board
