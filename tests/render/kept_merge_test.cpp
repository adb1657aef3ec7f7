// The quad batcher's way from one list to the next without merging again (members that
// leave collapse their runs in place, items that are not merged come and go): whatever
// changed, the result draws what a batcher that sees only the new list draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/quad_batcher.h"

namespace gp::testing {
namespace {

const Mesh& Quad() {
  static const Mesh quad = Mesh::Quad();
  return quad;
}
const Mesh& Cube() {
  static const Mesh cube = Mesh::Cube();
  return cube;
}

const Mat4 kView = ViewFromPose(Vec3(0, 0, -10), Quat(1, 0, 0, 0));

// A list of items with their revisions: markers (merged in groups by tint) and opaque
// gems (never merged).
struct List {
  std::vector<DrawItem> items;
  std::vector<std::uint64_t> revisions;

  void Marker(std::uint64_t revision, float x, float y, Color tint) {
    static const std::uint8_t pixel[4] = {255, 255, 255, 255};
    DrawItem item;
    item.mesh = &Quad();
    item.model = glm::translate(Mat4(1.0f), Vec3(x, y, 0));
    item.tint = tint;
    item.texture = TextureRef{7, 1, 1, 1, pixel};
    item.transparent = true;
    item.revision = revision;
    Add(item);
  }
  void Gem(std::uint64_t revision, float x) {
    DrawItem item;
    item.mesh = &Cube();
    item.model = glm::translate(Mat4(1.0f), Vec3(x, 0, -1));
    item.shading = Shading::Gem;
    item.revision = revision;
    Add(item);
  }
  void Add(const DrawItem& item) {
    items.push_back(item);
    revisions.push_back(item.revision);
  }
};

const Color kGreen{0, 1, 0, 1};
const Color kPink{1, 0.6f, 0.8f, 1};

// A board of 12 green markers (revisions 1 ..) and 8 pink ones (revisions 101 ..), with
// the gems whose revisions are in `gems` before them, and without the markers in `gone`.
List Board(const std::vector<std::uint64_t>& gone, const std::vector<std::uint64_t>& gems = {}) {
  List list;
  for (std::uint64_t gem : gems)
    list.Gem(gem, static_cast<float>(gem % 7));
  const auto left = [&](std::uint64_t revision) {
    return std::find(gone.begin(), gone.end(), revision) != gone.end();
  };
  for (std::uint64_t i = 0; i < 12; ++i) {
    if (!left(1 + i))
      list.Marker(1 + i, static_cast<float>(i % 4), static_cast<float>(i / 4), kGreen);
  }
  for (std::uint64_t i = 0; i < 8; ++i) {
    if (!left(101 + i))
      list.Marker(101 + i, static_cast<float>(i % 4), 5 + static_cast<float>(i / 4), kPink);
  }
  return list;
}

// What a result draws: each item's model and its mesh's triangles (those that cover
// nothing left out), tint, texture and shading, in the result's order. Vertices are
// compared as the mesh holds them: the same vertices under the same model give the
// same pixels bit for bit.
struct Drawn {
  Mat4 model{1.0f};
  std::vector<std::array<Vec3, 3>> triangles;
  Color tint;
  std::uint64_t texture = 0;
  Shading shading = Shading::Unlit;
  bool operator==(const Drawn& other) const = default;
};

std::vector<Drawn> WhatIsDrawn(const std::vector<DrawItem>& result) {
  std::vector<Drawn> out;
  for (const DrawItem& item : result) {
    Drawn drawn;
    const Mesh& mesh = *item.mesh;
    const std::vector<std::uint32_t>& indices = mesh.Indices();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      if (indices[t] == indices[t + 1] && indices[t + 1] == indices[t + 2]) continue;
      drawn.triangles.push_back({mesh.Positions()[indices[t]], mesh.Positions()[indices[t + 1]],
                                 mesh.Positions()[indices[t + 2]]});
    }
    drawn.model = item.model;
    drawn.tint = item.tint;
    drawn.texture = item.texture.id;
    drawn.shading = item.shading;
    out.push_back(drawn);
  }
  return out;
}

TEST(KeptMergeTest, EveryChangeDrawsWhatAMergeOfTheNewListDraws) {
  struct Case {
    const char* name;
    List next;
  };
  const std::vector<Case> cases = {
      {"nothing changed", Board({})},
      {"a member in the middle leaves, a gem comes before every marker", Board({6}, {900})},
      {"the last member of the last group leaves", Board({108}, {900})},
      {"members of both groups leave in one frame, two gems come",
       Board({2, 3, 11, 104}, {900, 901})},
      {"the first member (the anchor) leaves", Board({1}, {900})},
      {"a group shrinks below merging", Board({102, 103, 104, 105, 106})},
      {"a group emptied", Board({101, 102, 103, 104, 105, 106, 107, 108})},
      {"a marker comes back",
       [] {
         List list = Board({6});
         list.Marker(6, 5, 5, kGreen);
         return list;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuadBatcher kept(4);
    const List first = Board({}, {});
    kept.Merge(kView, first.items, first.revisions);
    const std::vector<DrawItem> keptResult = kept.Merge(kView, c.next.items, c.next.revisions);
    QuadBatcher fresh(4);
    const std::vector<DrawItem> freshResult = fresh.Merge(kView, c.next.items, c.next.revisions);
    EXPECT_TRUE(WhatIsDrawn(keptResult) == WhatIsDrawn(freshResult));
    EXPECT_EQ(kept.MergedItems(), fresh.MergedItems());
    EXPECT_EQ(kept.MergedGroups(), fresh.MergedGroups());
  }
}

// Several frames in a row, each from what the one before kept.
TEST(KeptMergeTest, ChangesFrameAfterFrameDrawWhatMergesOfEachListDraw) {
  const std::vector<List> frames = {
      Board({}),
      Board({5}, {900}),
      Board({5, 9}, {900, 901}),
      Board({5, 9, 12, 103}, {900, 901, 902}),
      Board({5, 9, 12, 103}, {901, 902}),  // a gem goes again
      Board({5, 12, 103}, {901, 902}),     // a marker comes back
      Board({5, 12, 103, 104}, {901, 902}),
  };
  QuadBatcher kept(4);
  std::uint64_t revision = 0;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE(f);
    const std::vector<DrawItem> keptResult =
        kept.Merge(kView, frames[f].items, frames[f].revisions);
    QuadBatcher fresh(4);
    const std::vector<DrawItem> freshResult =
        fresh.Merge(kView, frames[f].items, frames[f].revisions);
    EXPECT_TRUE(WhatIsDrawn(keptResult) == WhatIsDrawn(freshResult));
    if (f > 0) {
      EXPECT_NE(kept.ResultRevision(), revision);
    }
    revision = kept.ResultRevision();
  }
}

}  // namespace
}  // namespace gp::testing
