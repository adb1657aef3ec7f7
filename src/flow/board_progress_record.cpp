/*
 * Turns a board into a record of its covered blocks and judges whether a record fits a board.
 * CubeIndex works out each block's position in AllCubes once, and CaptureProgress then walks its
 * groups and lists the covered blocks by that number, which unlike a pointer keeps its meaning in
 * a file. ProgressMismatch compares key, sizes and listed blocks in that order and answers with
 * the first difference, or "" if there is none.
 */
#include "flow/board_progress_record.h"

#include <algorithm>
#include <string>

#include "painting/image_manager.h"
#include "painting/per_block_data.h"

namespace gp {
namespace {

std::string Text(std::int32_t value) {
  return std::to_string(value);
}

const PerBlockData* RecordOf(const Ref<GameObject>& block) {
  const GameObject* object = block.Get();
  return object ? object->GetComponent<PerBlockData>() : nullptr;
}

// The group a block's number label names, or nothing.
std::optional<int> GroupOf(const PerBlockData& record) {
  const TextLabel* label = record.Imagetext.Get();
  return label ? ParseGroupNumber(label->text.value()) : std::nullopt;
}

std::string KeyMismatch(const BoardProgressRecord& record, const ProgressKey& key) {
  if (record.Level != key.level)
    return "it is of level " + Text(record.Level) + ", not " + Text(key.level);
  if (record.GemArt != key.gemArt || record.GemArtName != key.gemArtName)
    return "it is of gem art " + Text(record.GemArt) + " \"" + record.GemArtName + "\", not " +
           Text(key.gemArt) + " \"" + key.gemArtName + "\"";
  if (record.ProductKind != key.productKind)
    return "it is of product kind " + Text(record.ProductKind) + ", not " + Text(key.productKind);
  return "";
}

// Why the blocks listed for group g cannot be covered; marks them in `seen`.
std::string GroupMismatch(const BoardProgressRecord& record, const ImageManager& board,
                          std::size_t g, std::vector<bool>& seen) {
  for (const std::int32_t cube : record.Covered[g]) {
    // ProgressMismatch has already found record.Cubes equal to the size of AllCubes, so this test
    // also guards the indexing of seen and AllCubes below.
    if (cube < 0 || cube >= record.Cubes)
      return "block " + Text(cube) + " of colour " + Text(static_cast<std::int32_t>(g)) +
             " is outside the board's " + Text(record.Cubes) + " cubes";
    const auto at = static_cast<std::size_t>(cube);
    // The marks are shared by all colours, so a block listed again under a second colour is caught
    // as well as one repeated within a colour.
    if (seen[at]) return "block " + Text(cube) + " is listed twice";
    seen[at] = true;
    const PerBlockData* block = RecordOf(board.AllCubes[at]);
    const std::optional<int> group = block ? GroupOf(*block) : std::nullopt;
    if (!group || static_cast<std::size_t>(*group) != g)
      return "block " + Text(cube) + " is listed under colour " +
             Text(static_cast<std::int32_t>(g)) + " but is not of that colour";
    // Listed blocks must still be open, since Apply is about to cover them.
    if (block->isPlayed) return "block " + Text(cube) + " is covered already";
  }
  return "";
}

}  // namespace

// Adds the lengths of the lists without looking for repeats; ProgressMismatch calls it after
// GroupMismatch has refused those.
std::int32_t BoardProgressRecord::CoveredCount() const {
  std::size_t count = 0;
  for (const auto& group : Covered)
    count += group.size();
  return static_cast<std::int32_t>(count);
}

// Pairs each cube's address with its index and sorts the pairs, so that Of can search by halves
// instead of scanning AllCubes for each block. The index describes the board as it is now; cubes
// added later are not in it.
CubeIndex::CubeIndex(const ImageManager& board) {
  sorted_.reserve(board.AllCubes.size());
  for (std::size_t i = 0; i < board.AllCubes.size(); ++i) {
    if (const GameObject* cube = board.AllCubes[i].Get())
      sorted_.emplace_back(cube, static_cast<std::int32_t>(i));
  }
  // Has to come before the loop below, whose calls to Of rely on the order.
  std::sort(sorted_.begin(), sorted_.end());
  groups_.resize(board.blockData.size());
  for (std::size_t g = 0; g < board.blockData.size(); ++g) {
    for (const Ref<GameObject>& block : board.blockData[g].Block) {
      const std::int32_t at = Of(block.Get());
      PerBlockData* data = block ? block->GetComponent<PerBlockData>() : nullptr;
      // A block that is not among AllCubes, or has no PerBlockData, gets no entry and so does not
      // appear in a record.
      if (at >= 0 && data) groups_[g].push_back({Ref<PerBlockData>(data), at});
    }
  }
}

std::int32_t CubeIndex::Of(const GameObject* block) const {
  // The -1 sorts before every real index, so the search lands on the block's first pair: looking
  // for (block, -1) finds (block, 12). A null block gives -1, as null cubes were not put in the
  // list.
  const auto it = std::lower_bound(sorted_.begin(), sorted_.end(),
                                   std::pair<const GameObject*, std::int32_t>(block, -1));
  return it != sorted_.end() && it->first == block ? it->second : -1;
}

BoardProgressRecord CaptureProgress(const ImageManager& board, const CubeIndex& cubes,
                                    const ProgressKey& key, std::int32_t selectedColour,
                                    std::int32_t adIntervalCount) {
  BoardProgressRecord record;
  record.Level = key.level;
  record.GemArt = key.gemArt;
  record.GemArtName = key.gemArtName;
  record.ProductKind = key.productKind;
  record.Cubes = static_cast<std::int32_t>(board.AllCubes.size());
  record.Groups = static_cast<std::int32_t>(board.blockData.size());
  record.SelectedColour = selectedColour;
  record.AdIntervalCount = adIntervalCount;
  // Each colour gets a list, empty or not, because ProgressMismatch expects as many lists as the
  // board has colours.
  record.Covered.resize(board.blockData.size());
  // The second bound keeps to the colours the index was built with.
  for (std::size_t g = 0; g < board.blockData.size() && g < cubes.groupCount(); ++g) {
    for (const CubeIndex::Entry& entry : cubes.Group(g)) {
      const PerBlockData* data = entry.block.Get();
      if (data && data->isPlayed) record.Covered[g].push_back(entry.cube);
    }
  }
  return record;
}

std::string ProgressMismatch(const BoardProgressRecord& record, const ImageManager& board,
                             const ProgressKey& key) {
  if (std::string why = KeyMismatch(record, key); !why.empty()) return why;
  const auto cubes = static_cast<std::int32_t>(board.AllCubes.size());
  const auto groups = static_cast<std::int32_t>(board.blockData.size());
  // Equal sizes are required before GroupMismatch runs, since cube and colour numbers mean
  // something just on a board of the same shape.
  if (record.Cubes != cubes || record.Groups != groups)
    return "it is of a board of " + Text(record.Cubes) + " cubes in " + Text(record.Groups) +
           " colours; this one has " + Text(cubes) + " cubes in " + Text(groups) + " colours";
  // The number of lists is stored apart from Groups and could differ from it; Apply uses a list's
  // position as the index into blockData.
  if (static_cast<std::int32_t>(record.Covered.size()) != groups)
    return "it lists the blocks of " + Text(static_cast<std::int32_t>(record.Covered.size())) +
           " colours, not " + Text(groups);
  std::vector<bool> seen(board.AllCubes.size(), false);
  for (std::size_t g = 0; g < record.Covered.size(); ++g) {
    if (std::string why = GroupMismatch(record, board, g, seen); !why.empty()) return why;
  }
  // On a board of 400 cubes a record of 399 blocks passes and one of 400 is refused.
  if (record.CoveredCount() >= cubes) return "it covers every block: the level was finished";
  if (record.SelectedColour < 0 || record.SelectedColour >= groups)
    return "its selected colour " + Text(record.SelectedColour) + " is not a colour of the board";
  // Both ends are allowed: with 400 cubes, 0 and 400 pass and 401 does not.
  if (record.AdIntervalCount < 0 || record.AdIntervalCount > cubes)
    return "its ad interval count " + Text(record.AdIntervalCount) + " is out of range";
  return "";
}

}  // namespace gp
