// gempaint-board merge, suggest-merges, info and reveal: commands on a stored board.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>
#include <set>

#include "painting/board_tool/board_builder.h"
#include "painting/board_tool/board_commands.h"
#include "painting/board_tool/tool_session.h"
#include "painting/colour_difference.h"
#include "platform/engine.h"

namespace gp::board {
namespace {

std::string FloatText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          quoted += escaped;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

// Why a merge request cannot be carried out on a board of `count` groups, or "".
std::string MergeProblem(int parent, const std::vector<int>& groups, std::size_t count) {
  // The empty list gets its own message only when the parent is a valid index. With a parent out
  // of range, even an empty list goes on to ShadeMergeProblem.
  if (parent >= 0 && static_cast<std::size_t>(parent) < count && groups.empty())
    return "no groups to merge were given";
  return ShadeMergeProblem(parent, groups, count);
}

}  // namespace

// Works in a fixed order: load, check the board, check the request, merge, check again, save.
// SaveBoard is reached only after both checks pass, so a refused merge leaves the output file
// untouched. Only the first problem of a failed check is reported.
int Merge(const MergeRequest& request, const ToolSettings& settings, std::ostream& out,
          std::ostream& err) {
  ToolSession session(settings);
  std::string why;
  ImageManager* board = session.LoadBoard(request.board, &why);
  if (!board) return session.Fail(err, why);
  if (auto problems = CheckPreparedBoard(*board); !problems.empty())
    return session.Fail(err, request.board.string() + " is not a sound board: " + problems[0]);
  if (std::string problem = MergeProblem(request.parent, request.groups, board->blockData.size());
      !problem.empty())
    return session.Fail(err, "cannot merge: " + problem);

  // Taken before the merge because blockData is the list being merged, and the closing message
  // shows both sizes.
  const std::size_t before = board->blockData.size();
  // The combining call takes no arguments: parent and groups reach it through these two fields, so
  // both must be set first.
  board->ParentColor = request.parent;
  board->ColorsSameAsParent = request.groups;
  board->CombineObjeForDiffernetShades();
  // Must follow the combining, so that labels are worked out from the merged groups and not from
  // the list as it was loaded.
  RenumberLabels(*board);
  // The indexes named groups of the board as it was; stored, they would mislead.
  board->ParentColor = 0;
  board->ColorsSameAsParent.clear();
  if (auto problems = CheckPreparedBoard(*board); !problems.empty())
    return session.Fail(err, "the merged board is not sound: " + problems[0]);
  if (!session.SaveBoard(*board, request.output, &why))
    return session.Fail(err, "cannot write " + request.output.string() + ": " + why);
  out << "merged " << request.groups.size() << " groups into group " << request.parent << ": "
      << before << " -> " << board->blockData.size() << " groups -> " << request.output.string()
      << "\n";
  return 0;
}

// Lists the pairs of groups whose colours lie within maxDistance, closest first, one per line:
// both indexes, the distance, both hex colours. The board is only read; the indexes printed are
// the kind Merge takes, and hold for the board before any merge.
int SuggestMerges(const std::filesystem::path& path, double maxDistance,
                  const ToolSettings& settings, std::ostream& out, std::ostream& err) {
  ToolSession session(settings);
  // Written as a negated comparison so that NaN, which fails every comparison, is refused together
  // with negative numbers.
  if (!(maxDistance >= 0)) return session.Fail(err, "the distance must be 0 or more");
  std::string why;
  ImageManager* board = session.LoadBoard(path, &why);
  if (!board) return session.Fail(err, why);
  struct Pair {
    std::size_t first, second;
    double distance;
  };
  std::vector<Pair> pairs;
  const auto& groups = board->blockData;
  for (std::size_t a = 0; a < groups.size(); ++a) {
    // Starting at a + 1 visits each pair once and never compares a group with itself: 4 groups
    // give 6 comparisons.
    for (std::size_t b = a + 1; b < groups.size(); ++b) {
      const Color& x = groups[a].OriginolColor;
      const Color& y = groups[b].OriginolColor;
      // CIEDE2000 measures colour alone, so groups of different opacity are left out here. Alpha
      // is compared as an 8-bit value, so float differences that vanish in the conversion do not
      // separate two groups.
      if (ToRgba8(x).a != ToRgba8(y).a) continue;
      const double distance = Ciede2000(x, y);
      if (distance <= maxDistance) pairs.push_back({a, b, distance});
    }
  }
  // A stable sort keeps pairs of equal distance in index order, so (0, 3) stays ahead of (1, 2)
  // and the output is the same on every run.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const Pair& p, const Pair& q) { return p.distance < q.distance; });
  for (const Pair& pair : pairs) {
    char distance[32];
    // Rounding is for display only. The limit and the sort used the full value, so two lines may
    // show the same distance.
    std::snprintf(distance, sizeof distance, "%.3f", pair.distance);
    out << pair.first << " " << pair.second << " " << distance << " "
        << HexOf(groups[pair.first].OriginolColor) << " "
        << HexOf(groups[pair.second].OriginolColor) << "\n";
  }
  return 0;
}

// Prints the board as one line of JSON. It runs no soundness check, so a board that loads can be
// inspected even if Merge or Reveal would refuse it.
int Info(const std::filesystem::path& path, const ToolSettings& settings, std::ostream& out,
         std::ostream& err) {
  ToolSession session(settings);
  std::string why;
  ImageManager* board = session.LoadBoard(path, &why);
  if (!board) return session.Fail(err, why);
  auto& library = session.engine().Service<TemplateLibrary>();
  // Filled in kGemTemplates order, so a gem's position here is the index printed for it. A
  // template that is not found must still take its place, or later indexes would shift.
  std::vector<GameObject*> gems;
  for (std::string_view name : kGemTemplates)
    gems.push_back(library.Get(name));

  std::string json =
      "{\"name\": " + JsonString(board->gameObject().name) +
      ", \"cubes\": " + std::to_string(board->AllCubes.size()) +
      ", \"adInterval\": " + std::to_string(AdIntervalForCubes(board->AllCubes.size())) +
      ", \"groups\": [";
  for (std::size_t g = 0; g < board->blockData.size(); ++g) {
    const BlocksData& group = board->blockData[g];
    const Color& c = group.OriginolColor;
    const auto gem = std::find(gems.begin(), gems.end(), group.Gem.Get());
    // The gem is matched by pointer, not by name. Testing group.Gem first keeps an empty gem from
    // matching a null entry in gems; both that case and an unknown gem print -1.
    const long gemIndex =
        group.Gem && gem != gems.end() ? static_cast<long>(gem - gems.begin()) : -1;
    json += std::string(g ? ", " : "") + "{\"index\": " + std::to_string(g) + ", \"rgba\": [" +
            FloatText(c.r) + ", " + FloatText(c.g) + ", " + FloatText(c.b) + ", " + FloatText(c.a) +
            "], \"hex\": \"" + HexOf(c) + "\", \"blocks\": " + std::to_string(group.Block.size()) +
            ", \"gem\": " + std::to_string(gemIndex) + "}";
  }
  out << json << "]}\n";
  return 0;
}

// Turns on all diamonds of a sound board and saves the result under output. The check comes before
// the change and is not repeated after it.
int Reveal(const std::filesystem::path& path, const std::filesystem::path& output,
           const ToolSettings& settings, std::ostream& out, std::ostream& err) {
  ToolSession session(settings);
  std::string why;
  ImageManager* board = session.LoadBoard(path, &why);
  if (!board) return session.Fail(err, why);
  if (auto problems = CheckPreparedBoard(*board); !problems.empty())
    return session.Fail(err, path.string() + " is not a sound board: " + problems[0]);
  board->TurnOnAllDiamonds();
  if (!session.SaveBoard(*board, output, &why))
    return session.Fail(err, "cannot write " + output.string() + ": " + why);
  out << "revealed " << board->gameObject().name << " -> " << output.string() << "\n";
  return 0;
}

// Loads a board and saves it again with no change in between and no soundness check. The format
// named in the message is worked out from the output's file name, not the input's.
int Convert(const std::filesystem::path& path, const std::filesystem::path& output,
            const ToolSettings& settings, std::ostream& out, std::ostream& err) {
  ToolSession session(settings);
  std::string why;
  ImageManager* board = session.LoadBoard(path, &why);
  if (!board) return session.Fail(err, why);
  if (!session.SaveBoard(*board, output, &why))
    return session.Fail(err, "cannot write " + output.string() + ": " + why);
  out << "converted " << board->gameObject().name << " -> " << output.string()
      << (IsCompactObjectFileName(output) ? " (compact)" : " (JSON)") << "\n";
  return 0;
}

}  // namespace gp::board
