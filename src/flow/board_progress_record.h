#pragma once
// The saved progress of one level's board: which level, gem art and product kind it is,
// the board's shape, the covered blocks of every colour group, the selected colour and
// the ad interval count. Taken from a live board and checked against one before it is
// put back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace gp {

class ImageManager;

struct BoardProgressRecord {
  std::int32_t Level = -1;
  std::int32_t GemArt = -1;
  std::string GemArtName;
  std::int32_t ProductKind = -1;
  std::int32_t Cubes = 0;
  std::int32_t Groups = 0;
  // Per colour group, in group order: the positions in the board's cube list of the
  // group's covered blocks.
  std::vector<std::vector<std::int32_t>> Covered;
  std::int32_t SelectedColour = 0;
  std::int32_t AdIntervalCount = 0;

  void Fields(FieldVisitor& v) {
    Field(v, "Level", Level);
    Field(v, "GemArt", GemArt);
    Field(v, "GemArtName", GemArtName);
    Field(v, "ProductKind", ProductKind);
    Field(v, "Cubes", Cubes);
    Field(v, "Groups", Groups);
    Field(v, "Covered", Covered);
    Field(v, "SelectedColour", SelectedColour);
    Field(v, "AdIntervalCount", AdIntervalCount);
  }

  std::int32_t CoveredCount() const;
};

// Which level's board a record belongs to.
struct ProgressKey {
  std::int32_t level = 0;
  std::int32_t gemArt = 0;
  std::string gemArtName;
  std::int32_t productKind = 0;
};

class PerBlockData;

// The positions in the cube list of every cube, by object, for one board, and per colour
// group its block records with their positions (so that a save need not look them up).
class CubeIndex {
 public:
  struct Entry {
    Ref<PerBlockData> block;
    std::int32_t cube = -1;
  };

  explicit CubeIndex(const ImageManager& board);
  // The position of the block in the cube list, or -1.
  std::int32_t Of(const GameObject* block) const;
  // The blocks of group g that are in the cube list, in group order.
  const std::vector<Entry>& Group(std::size_t g) const { return groups_[g]; }
  std::size_t groupCount() const { return groups_.size(); }

 private:
  std::vector<std::pair<const GameObject*, std::int32_t>> sorted_;
  std::vector<std::vector<Entry>> groups_;
};

// The board's covered blocks as a record of the level `key`.
BoardProgressRecord CaptureProgress(const ImageManager& board, const CubeIndex& cubes,
                                    const ProgressKey& key, std::int32_t selectedColour,
                                    std::int32_t adIntervalCount);

// Why the record cannot be put back on the board of level `key` ("" when it can): another
// level, gem art or product kind, another cube or group count, a block position out of
// range, twice listed or in another group, a block already covered, every block covered,
// a selected colour or ad interval count out of range.
std::string ProgressMismatch(const BoardProgressRecord& record, const ImageManager& board,
                             const ProgressKey& key);

}  // namespace gp
